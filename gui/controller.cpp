/*
 * Keeps one page index selected and tells the component and the listeners when it changes.
 * Selection by number or by name is checked first, and a bad request is reported and leaves the
 * state alone. Good requests meet in Select, which stores the new index before anyone is told.
 */
#include "gui/controller.h"

#include "gui/gcomponent.h"
#include "gui/ui_package.h"

namespace gui {
namespace {
const std::string kEmpty;
}

Controller::Controller(GComponent* owner, std::string_view name, std::vector<std::string> pages)
    : owner_(owner), name_(name), pages_(std::move(pages)) {}

const std::string& Controller::pageName(int index) const {
  if (index < 0 || index >= pageCount()) return kEmpty;
  return pages_[index];
}

int Controller::PageIndex(std::string_view page) const {
  for (int i = 0; i < pageCount(); ++i) {
    if (pages_[i] == page) return i;
  }
  return -1;
}

const std::string& Controller::selectedPage() const {
  return pageName(selected_);
}

void Controller::SetSelectedIndex(int index) {
  // A stand-in for a missing controller was logged when it was asked for: stay quiet.
  if (owner_ == nullptr && pages_.empty()) return;
  if (index < 0 || index >= pageCount()) {
    std::string page = std::to_string(index);
    UIPackage::ReportMissing(owner_ ? owner_->resourceName() : std::string_view(),
                             "page index of controller \"" + name_ + "\"", page);
    return;
  }
  Select(index);
}

void Controller::SetSelectedPage(std::string_view page) {
  if (owner_ == nullptr && pages_.empty()) return;
  int i = PageIndex(page);
  if (i < 0) {
    UIPackage::ReportMissing(owner_ ? owner_->resourceName() : std::string_view(),
                             "page of controller \"" + name_ + "\"", page);
    return;
  }
  Select(i);
}

void Controller::Select(int index) {
  // Selecting the current page again runs no gears and no listeners. A new controller starts at
  // index 0, so selecting 0 on it does nothing either.
  if (index == selected_) return;
  previous_ = selected_;
  selected_ = index;
  // Gears run before the listeners, so a listener sees the children already in the new page's
  // state. Nothing follows the listener call, because a listener may free this controller.
  if (owner_ != nullptr) owner_->OnControllerChanged(*this);
  if (!onChanged.IsEmpty()) {
    EventContext ctx;
    ctx.type = EventType::Changed;
    ctx.sender = owner_;
    onChanged.Call(ctx);
  }
}

}  // namespace gui
