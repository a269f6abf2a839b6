// The package of the game against the code: every component builds with the items it names,
// every window of the program finds the names it asks for, and every text renders in all ten
// languages with the pinned fonts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/text_layout.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "tests/support/interface_util.h"
#include "tests/ui/ui_fixture.h"
#include "ui/wnd_registry.h"

namespace {

// These names serve both as the language argument of GetString and as page names of the "language"
// controllers, so they must match the package's spelling exactly.
const char* const kLanguages[] = {"English", "ChineseSimplified", "ChineseTraditional", "Russian",
                                  "French",  "Spanish",           "Japanese",           "Arabic",
                                  "Korean",  "Portuguese"};

class GamePackage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Half of the 640 x 1136 design size, which puts windows in the middle of the design area.
    UIBase::offxy = {320, 568};
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    MyData::Links() = ProfileLinks::Defaults();
    pkg_ = testsupport::LoadGamePackage();
    ASSERT_NE(pkg_, nullptr);
  }
  void TearDown() override { testsupport::UnloadPackages(); }
  // Joins the recorded names, one to a line, for the failure messages.
  static std::string Missing() {
    std::string all;
    for (const std::string& line : gui::UIPackage::MissingNames()) all += line + "\n";
    return all;
  }
  gui::UIPackage* pkg_ = nullptr;
};

TEST_F(GamePackage, EveryComponentBuildsWithTheItemsItNames) {
  // An empty list would let the loop below pass without building anything.
  ASSERT_FALSE(pkg_->ComponentNames().empty());
  for (const std::string& name : pkg_->ComponentNames()) {
    auto made = gui::UIPackage::CreateObject("Game", name);
    ASSERT_NE(made, nullptr) << name;
  }
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty()) << Missing();
}

TEST_F(GamePackage, EveryWindowOfTheProgramFindsItsNames) {
  // Built before the first window opens and kept until the last has closed.
  MyData profile;  // windows show the player's figures
  for (const WndEntry& entry : WndRegistry::All()) {
    SCOPED_TRACE(entry.name);
    std::unique_ptr<UIBase> wnd = entry.open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsOpen());
    EXPECT_TRUE(pkg_->HasComponent(wnd->WndName())) << wnd->WndName();
    // Sixty steps make 0.96 s, time for opening effects and delayed work to look up their names
    // too. The same span after Close covers the closing effect before the window is destroyed.
    for (int i = 0; i < 60; ++i) gui::GRoot::inst().Advance(0.016f);
    wnd->Close();
    for (int i = 0; i < 60; ++i) gui::GRoot::inst().Advance(0.016f);
  }
  // Checked once after the loop, because the names recorded by the windows collect in one shared
  // list.
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty()) << Missing();
}

// Selects `language` on every "language" controller under `o`.
void SelectLanguage(gui::GObject* o, const char* language) {
  // Reached when a loader holds no component, since its component() is passed on unchecked.
  if (o == nullptr) return;
  // A component shown by a loader is reached through the loader and not through the child list, so
  // it needs its own descent.
  if (gui::GLoader* l = o->AsLoader()) SelectLanguage(l->component(), language);
  gui::GComponent* c = o->AsCom();
  if (c == nullptr) return;
  if (gui::Controller* lang = c->FindController("language")) lang->SetSelectedPage(language);
  for (int i = 0; i < c->numChildren(); ++i) SelectLanguage(c->GetChildAt(i), language);
}

TEST_F(GamePackage, EveryTextRendersInEveryLanguage) {
  engine::TextLayout layout;
  // Proves first that the counter can report an unknown glyph; otherwise the zeros expected below
  // would mean nothing.
  layout.SetText("\uE000");  // a private-use character: no font draws it
  ASSERT_GT(layout.UnknownGlyphs(), 0);
  for (const std::string& key : pkg_->StringKeys()) {
    for (const char* language : kLanguages) {
      layout.SetText(pkg_->GetString(key, language));
      EXPECT_EQ(layout.UnknownGlyphs(), 0) << key << " in " << language;
    }
  }
  for (const std::string& name : pkg_->ComponentNames()) {
    auto made = gui::UIPackage::CreateObject("Game", name);
    // One object is switched through the languages in turn, so each pass also has to replace the
    // texts of the one before.
    for (const char* language : kLanguages) {
      SelectLanguage(made.get(), language);
      testsupport::ForEachText(made.get(), [&](gui::GTextField& t) {
        EXPECT_EQ(t.UnknownGlyphs(), 0)
            << name << "/" << t.name() << " in " << language << ": " << t.text();
      });
    }
  }
}

TEST_F(GamePackage, ArabicReadsRightToLeft) {
  int arabic = 0;
  engine::TextLayout layout;
  for (const std::string& key : pkg_->StringKeys()) {
    const std::string& text = pkg_->GetString(key, "Arabic");
    if (text == pkg_->GetString(key, "English")) continue;  // no Arabic text of its own
    layout.SetText(text);
    EXPECT_TRUE(layout.IsRightToLeft()) << key << ": " << text;
    ++arabic;
  }
  // If each key were skipped as equal to its English text, the loop would have checked nothing.
  EXPECT_GT(arabic, 0);
  // The same layout object is reused, so the direction must be worked out anew for each text.
  layout.SetText("Claim");
  EXPECT_FALSE(layout.IsRightToLeft());
}

}  // namespace
