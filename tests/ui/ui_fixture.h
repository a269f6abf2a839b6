/*
 * Gives a window test its whole world. SetUp writes the package below into a temporary folder and
 * loads it, attaches a sound log to the interface root, fixes the random seed and swaps in an
 * in-memory settings store. A test then opens components through TestWnd, drives them with Tap and
 * Run, and reads the counters and the log. The root and the packages are process-wide, so TearDown
 * has to undo them before the next test.
 */
#pragma once
// A small package for window tests, a clean interface root and a profile on an in-memory store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/settings_store.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "progress/my_data.h"
#include "tests/support/interface_util.h"
#include "tests/support/test_util.h"
#include "ui/ui_utils.h"
#include "ui_framework/ui_base.h"

namespace uitest {

// Entries refer to each other by key: src names Btn, LangItem or dot, so renaming one breaks the
// components that use it. Positions matter to taps as well: go sits at 270,500 and Btn is 100 by
// 60, so its centre is 320,530.
inline const char* kPackage = R"({
  "components": {
    "Btn": {"extension": "button", "size": [100, 60],
      "children": [{"type": "text", "name": "title", "size": [100, 60]},
                   {"type": "loader", "name": "icon", "xy": [30, 10], "size": [40, 40]}]},
    "Plain": {"size": [640, 1136], "children": [
        {"type": "button", "name": "go", "src": "Btn", "xy": [270, 500]}]},
    "Dlg": {"size": [640, 1136], "effects": "dialog", "children": [
        {"type": "graph", "name": "close_panel", "size": [640, 1136], "fill": "#80000000"},
        {"type": "button", "name": "close_btn", "src": "Btn", "xy": [500, 100]},
        {"type": "text", "name": "label", "size": [300, 40],
         "lang": {"English": "Hi", "French": "Salut"}},
        {"type": "component", "name": "item", "src": "LangItem", "xy": [0, 300]}]},
    "LangItem": {"size": [100, 40], "children": [
        {"type": "text", "name": "title", "size": [100, 40],
         "lang": {"English": "Go", "French": "Aller"}}]},
    "GoldPanel": {"size": [640, 1136],
      "controllers": [{"name": "show", "pages": ["home", "other"]}],
      "children": [
        {"type": "image", "name": "panel", "src": "dot", "xy": [0, 0], "size": [640, 80]},
        {"type": "button", "name": "gold_btn", "src": "Btn", "xy": [400, 10]},
        {"type": "button", "name": "starBtn", "src": "Btn", "xy": [100, 10]}]},
    "iconfly": {"size": [40, 40], "children": [
        {"type": "loader", "name": "icon", "size": [40, 40], "url": "dot"}]}
  },
  "pictures": {"dot": {"size": [20, 20], "draw": [{"shape": "circle", "c": [10, 10], "r": 9,
                        "fill": "#ffcc00"}]},
               "gem": {"size": [20, 20], "draw": [{"shape": "rect", "size": [20, 20],
                        "fill": "#00ccff"}]}}
})";

// A window of any component, with counters for the hooks.
class TestWnd : public UIBase {
 public:
  explicit TestWnd(const char* name) { Init(name); }
  int showOk = 0;
  void ShowOk() override { ++showOk; }
};

// Records one-shot sounds.
class SoundLog : public gui::SoundPlayer {
 public:
  void PlayOneShot(std::string_view name, float volume) override {
    // Stores a copy, because a string_view does not own its text and the log is read after the
    // call.
    played.emplace_back(name);
    lastVolume = volume;
  }
  std::vector<std::string> played;
  float lastVolume = 0;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder must exist before the file can be written into it.
    std::filesystem::create_directories(dir_.File("Game"));
    testsupport::WriteBytes(dir_.File("Game/10_test.json"), kPackage);
    UIUtils::ForgetFlights();
    // A fatal assertion in SetUp also skips the test body, so no test runs without its package.
    ASSERT_NE(testsupport::LoadGamePackage(dir_.Path()), nullptr);
    gui::GRoot& root = gui::GRoot::inst();
    root.SetSoundPlayer(&sounds_);
    root.SetSoundVolume(1.0f);
    // Half of the 640 by 1136 design size, that is, its centre.
    UIBase::offxy = {320, 568};
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::Seed(7);
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    MyData::Links() = ProfileLinks::Defaults();
  }
  void TearDown() override {
    gui::GRoot::inst().Reset();
    // sounds_ is a member and dies with the test, while the root lives on, so the root must let go
    // of the pointer here.
    gui::GRoot::inst().SetSoundPlayer(nullptr);
    gui::UIPackage::RemoveAllPackages();
    gui::UIPackage::ClearMissingNames();
  }
  static void Tap(engine::Vector2 p) { testsupport::Tap(p); }
  static void Run(float seconds) { testsupport::RunInterface(seconds); }

  testsupport::TempDir dir_;
  SoundLog sounds_;
};

}  // namespace uitest
