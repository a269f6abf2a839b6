#pragma once
// Interface packages: components, pictures and texts loaded at run time from the JSON files of
// a package folder (assets/ui/<Name>/*.json). Items are addressed by package and item name, or
// by the address "ui://<Package>/<item>".
//
// Package format. Every *.json file of the folder is one object, read in file-name order; its
// members merge into the package (a later file's item of the same name replaces an earlier):
//   "palette":  {"name": "#RRGGBB" | "#AARRGGBB"}. Any colour below may be "$name", and
//               "...@0.5" gives an alpha ("#ff0000@0.5", "$gold@0.3").
//   "strings":  {"key": {"English": "..", "Arabic": "..", ...}}. A text written "@key" is the
//               string in the current language page (English when the language lacks it).
//   "pictures": {"name": {"size": [w, h], "draw": [shape, ...]}}, drawn once at first use.
//               Shapes: {"shape": "rect"|"roundrect"(+"radius"), "xy", "size", "fill", "line",
//               "lineWidth"}, {"shape": "circle"|"ellipse", "c": [x, y], "r" | "rx","ry", ...},
//               {"shape": "circle", "c", "r", "gradient": [inner, middle, outer], "focus":
//               [dx, dy]} shades a disc from the focus (offset from the centre) to the rim;
//               {"shape": "polygon", "points": [[x, y], ...]}, {"shape": "star", "c", "r",
//               "n" (5), "inner" (0.45 of r), "rotation" (-90 degrees)}, {"shape": "line",
//               "from", "to", "lineWidth", "line", "dash", "gap"}, {"shape": "arc"|"pie", "c",
//               "r", "a0", "a1" (degrees clockwise from +x)}, {"shape": "text", "xy", "size",
//               "text", "font" (24), "bold", "align", "color", outline "lineWidth"+"line"}.
//   "series":   [{"name": "ball{i}" | "skin{n2}", "count": N, "size": [w, h],
//               "vars": {"c1": [colours...]}, "variants": [[shapes...], ...]}] makes N pictures;
//               "$$c1" in a shape is entry (i mod len) of "c1", "{i}" in a text is the index.
//   "components": {"Name": component}. A component:
//       "size": [w, h] (100 x 100), "pivot": [px, py] + "anchor": bool, "opaque", "clip",
//       "touchable", "extension": "button" | "progress" | "list" (else a plain component),
//       "controllers": [{"name": "c1", "pages": ["a", "b"] | "languages", "selected": i}],
//       "children": [child, ...] (drawn in order, the last on top),
//       "transitions": [{"name": "show", "items": [item, ...]}],
//       "effects": "dialog" adds the dialog effects "up_in", "left_in", "down_in", "down_out",
//                  "right_out", "up_out" (every named child slides; "close_panel" fades),
//       buttons: "mode": "common"|"check"|"radio", "downScale", "sound";
//       progress bars: "max", "value", "titleType": "percent"|"valueAndMax"|"value"|"max",
//                  and children "bar" (or "bar_v") and "title".
//   A child: {"type": "graph"|"image"|"text"|"loader"|"list"|"component"|"button"|"progress",
//       "name", "xy", "size", "pivot"+"anchor", "scale", "rotation" (degrees), "alpha",
//       "visible", "touchable", "grayed", "draggable", "data", "layer",
//       "rel": "fill"|"center"|"middle"|"bottom" (follows the parent's size),
//       "color", "title", "icon" (overrides: fill/text colour, title text, icon item),
//       "gears": [gear, ...], "lang": "@key" | {"English": .., ...} (text per language page)}
//     graph: "shape": "rect"|"roundrect"|"ellipse"|"polygon"|"empty", "fill", "line",
//            "lineWidth", "radius", "points";
//     image: "src": picture name;
//     text:  "text", "font" (24), "bold", "color", "align": "left"|"center"|"right"|"start",
//            "valign": "top"|"middle"|"bottom", "ubb", "singleLine", "autoSize":
//            "none"|"both"|"height", "stroke": [width, colour];
//     loader: "url": item name or "ui://Pkg/item", "fill": "scale"|"free"|"none";
//     list:  "item": item component, "layout": "column"|"row"|"grid", "lineGap", "columnGap",
//            "columns", "virtual", "numItems";
//     component/button/progress: "src": a package component (an instance), or "def": an inline
//            component; "set": {"child/path": {child properties, "text"}} adjusts an instance.
//   A gear: {"type": "display"|"xy"|"size"|"color"|"text"|"icon"|"look", "controller": name of
//       a controller of the parent, "pages": [page names or indices] (display),
//       "values": {"page": value} ([x, y], [w, h], colour, text, icon, [alpha, rotation, grey])}.
//       Pages without a value keep the child's own value; display shows only the listed pages.
//   A transition item: {"target": child name or path ("" = the component), "prop": "xy"|"size"|
//       "scale"|"alpha"|"rotation"|"color"|"visible"|"pivot"|"sound", "time", "duration"
//       (0 = a keyframe), "from", "to" (number, [x, y], bool or colour), "relative" (offsets
//       from the value at start), "ease" ("Quad.Out", "Back.Out", "Linear", ...), "sound"}.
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
  // Page that the "language" controllers of newly built components start on ("English" at
  // first); windows set it to the current language.
  static void SetLanguage(std::string_view page);
  static const std::string& Language();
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
  // Keys of the package's named texts.
  std::vector<std::string> StringKeys() const;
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
