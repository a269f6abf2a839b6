#pragma once
// Interface packages: components, pictures and texts loaded at run time from the JSON files of
// a package folder (assets/ui/<Name>/*.json). Items are addressed by package and item name, or
// by the address "ui://<Package>/<item>".
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/gobject.h"

namespace engine {
class Image;
}

namespace gui {

class GComponent;

class UIPackage {
 public:
  // Folder that holds the package folders ("assets/ui" by default).
  static void SetAssetRoot(std::string dir);
  // Loads "UI/Game" or "Game" from the asset root (or a folder path); answers the package, or
  // null with one error line. Loading a loaded package again answers it.
  static UIPackage* AddPackage(std::string_view pathOrName);
  static UIPackage* GetByName(std::string_view name);
  static void RemoveAllPackages();

  // Creates an item: a component (with its children, controllers and transitions) or a
  // picture. An unknown item is logged once and answers an empty component of that name.
  static std::unique_ptr<GObject> CreateObject(std::string_view package, std::string_view item);
  static std::unique_ptr<GObject> CreateObjectFromURL(std::string_view url);
  // Address of an item: "ui://Package/item".
  static std::string GetItemURL(std::string_view package, std::string_view item);
  // Splits an address into package and item; false when it is not one.
  static bool ParseURL(std::string_view url, std::string_view& package, std::string_view& item);

  // Logs "<component>: no <kind> "<name>"" once per distinct line, and records it.
  static void ReportMissing(std::string_view component, std::string_view kind,
                            std::string_view name);
  // Every missing name reported since the last clear, one line each.
  static const std::vector<std::string>& MissingNames();
  static void ClearMissingNames();

  const std::string& name() const { return name_; }
  bool HasComponent(std::string_view item) const;
  bool HasPicture(std::string_view item) const;
  std::vector<std::string> ComponentNames() const;
  std::vector<std::string> PictureNames() const;
  // The picture of an item, rasterised at first use; null when unknown.
  const engine::Image* GetPicture(std::string_view item);
  // Its greyed twin, made at first use.
  const engine::Image* GetGrayPicture(std::string_view item);
  // A named text of the package in a language (the language's page name); "" when none.
  const std::string& GetString(std::string_view key, std::string_view language) const;

  ~UIPackage();

 private:
  UIPackage() = default;
  struct Data;
  friend struct PackageBuilder;
  std::string name_;
  std::unique_ptr<Data> data_;
};

}  // namespace gui
