#pragma once
// A controller: named pages of a component, one selected. Selecting a page applies the gears
// of the component's children and runs the change listeners.
#include <string>
#include <string_view>
#include <vector>

#include "gui/event.h"

namespace gui {

class GComponent;

class Controller {
 public:
  Controller(GComponent* owner, std::string_view name, std::vector<std::string> pages);

  const std::string& name() const { return name_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const std::string& pageName(int index) const;
  // Index of a page by name; -1 when there is none.
  int PageIndex(std::string_view page) const;

  int selectedIndex() const { return selected_; }
  // Selects a page by index; out-of-range indices are logged once and ignored.
  void SetSelectedIndex(int index);
  const std::string& selectedPage() const;
  // Selects a page by name; a missing page is logged once (naming the component) and ignored.
  void SetSelectedPage(std::string_view page);
  // The index selected before the last change.
  int previousIndex() const { return previous_; }

  // Runs after every change of the selected page.
  EventListener onChanged;

  GComponent* owner() const { return owner_; }

 private:
  void Select(int index);

  GComponent* owner_;
  std::string name_;
  std::vector<std::string> pages_;
  int selected_ = 0;
  int previous_ = 0;
};

}  // namespace gui
