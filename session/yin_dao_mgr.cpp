/*
 * Puts the guide on the interface root and takes it off again at a touch. The root owns the
 * component; the raw pointer kept here also tells whether a guide is up.
 */
#include "session/yin_dao_mgr.h"

#include <array>
#include <charconv>
#include <string_view>

#include "gui/groot.h"
#include "gui/ui_package.h"
#include "progress/my_data.h"
#include "ui_framework/ui_base.h"

// The handler holds only a weak pointer, so it never keeps the shared cell alive by itself.
YinDaoMgr::YinDaoMgr() : self_(std::make_shared<YinDaoMgr*>(this)) {
  std::weak_ptr<YinDaoMgr*> weak = self_;
  gui::GRoot::inst().onTouchBegin.Add([weak](gui::EventContext&) {
    if (auto self = weak.lock()) {
      if (*self != nullptr) (*self)->CloseYindao();
    }
  });
}

YinDaoMgr::~YinDaoMgr() {
  *self_ = nullptr;
  CloseYindao();
}

void YinDaoMgr::SetYindao(int index) {
  if (yindao_ != nullptr) return;
  std::unique_ptr<gui::GObject> made = gui::UIPackage::CreateObject(UIBase::PkgName, "yindao");
  gui::GComponent* com = made->AsCom();
  if (com == nullptr) return;
  gui::GRoot& root = gui::GRoot::inst();
  root.AddChild(std::move(made));
  yindao_ = com;
  com->SetBatching(true);
  UIBase::FitToDesign(*com);
  com->SetTouchable(false);
  com->GetController("language")->SetSelectedPage(MyData::GetLanguage());
  // Index 2 builds "show2" and selects page 1. The 12 characters after "show" hold any 32-bit int.
  std::array<char, 16> name{'s', 'h', 'o', 'w'};
  auto end = std::to_chars(name.data() + 4, name.data() + name.size(), index).ptr;
  com->GetTransition(std::string_view(name.data(), static_cast<std::size_t>(end - name.data())))
      ->Play(nullptr, kLoops);
  com->GetController("Show")->SetSelectedIndex(index - 1);
}

void YinDaoMgr::CloseYindao() {
  if (yindao_ == nullptr) return;
  gui::GComponent* com = yindao_;
  // Cleared before Dispose, so a nested call returns at the check above.
  yindao_ = nullptr;
  // Only while the root still holds it (a reset of the root may have freed it already).
  if (gui::GRoot::inst().GetChildIndex(com) >= 0) com->Dispose();
}
