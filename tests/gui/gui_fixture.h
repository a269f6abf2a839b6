#pragma once
// A small interface package written into a temporary folder, and a clean interface root for
// every test.
#include <gtest/gtest.h>

#include <string>

#include "gui/groot.h"
#include "gui/timers.h"
#include "gui/tween.h"
#include "gui/ui_package.h"
#include "tests/support/interface_util.h"
#include "tests/support/test_util.h"

namespace guitest {

// Components: "Dialog" (a dimmed "close_panel", a "close_btn" button, a "title" text, a
// controller "state" with gears, a transition "show"), "Btn" (a button template), "Bar" (a
// progress bar), "Row" (a list item), "ListWnd" (a virtual list of "Row"), "LoaderWnd".
inline const char* kPackage = R"({
  "palette": {"gold": "#ffc53d"},
  "strings": {"Hello": {"English": "Hello", "French": "Bonjour"}},
  "pictures": {"dot": {"size": [20, 20], "draw": [{"shape": "circle", "c": [10, 10], "r": 9,
                        "fill": "$gold"}]}},
  "components": {
    "Btn": {"extension": "button", "size": [120, 60],
      "controllers": [{"name": "button", "pages": ["up", "down"]}],
      "children": [
        {"type": "graph", "name": "bg", "size": [120, 60], "shape": "roundrect", "fill": "$gold",
         "gears": [{"type": "color", "controller": "button", "values": {"down": "#ff0000"}}]},
        {"type": "text", "name": "title", "size": [120, 60], "align": "center"},
        {"type": "loader", "name": "icon", "xy": [0, 0], "size": [40, 40]}]},
    "Bar": {"extension": "progress", "size": [200, 20], "max": 100, "value": 0,
      "titleType": "valueAndMax",
      "children": [{"type": "graph", "name": "bar", "size": [200, 20]},
                   {"type": "text", "name": "title", "size": [200, 20]}]},
    "Row": {"size": [300, 50],
      "children": [{"type": "text", "name": "title", "size": [300, 50]}]},
    "Dialog": {"size": [640, 1136], "effects": "dialog",
      "controllers": [{"name": "state", "pages": ["a", "b"]}],
      "children": [
        {"type": "graph", "name": "close_panel", "size": [640, 1136], "fill": "#80000000"},
        {"type": "button", "name": "close_btn", "src": "Btn", "xy": [500, 100], "title": "X"},
        {"type": "button", "name": "ok", "src": "Btn", "xy": [260, 500], "title": "@Hello"},
        {"type": "text", "name": "label", "xy": [10, 10], "size": [200, 40], "lang": "@Hello"},
        {"type": "image", "name": "pic", "src": "dot", "xy": [50, 50],
         "gears": [{"type": "display", "controller": "state", "pages": ["b"]},
                   {"type": "xy", "controller": "state", "values": {"b": [70, 80]}}]},
        {"type": "progress", "name": "bar", "src": "Bar", "xy": [100, 900]}],
      "transitions": [{"name": "show", "items": [
        {"target": "label", "prop": "alpha", "time": 0, "duration": 0.5, "from": 0, "to": 1,
         "ease": "Linear"},
        {"target": "pic", "prop": "visible", "time": 0.5, "to": true}]}]},
    "ListWnd": {"size": [300, 200], "children": [
        {"type": "list", "name": "list", "size": [300, 200], "item": "Row", "virtual": true}]},
    "LoaderWnd": {"size": [200, 200], "children": [
        {"type": "loader", "name": "a", "size": [40, 40], "url": "dot"},
        {"type": "loader", "name": "b", "size": [100, 100], "url": "ui://Game/Row"}]}
  }
})";

// Writes the package "Game" into a temporary folder and loads it; resets the root.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.File("Game"));
    testsupport::WriteBytes(dir_.File("Game/10_test.json"), kPackage);
    pkg_ = testsupport::LoadGamePackage(dir_.Path());
    ASSERT_NE(pkg_, nullptr);
  }
  void TearDown() override { testsupport::UnloadPackages(); }
  // Creates a component of the package and adds it to the root.
  gui::GComponent* Open(const char* name) {
    auto o = gui::UIPackage::CreateObject("Game", name);
    return static_cast<gui::GComponent*>(gui::GRoot::inst().AddChild(std::move(o)));
  }
  // A tap: touch begins and ends at one point.
  static void Tap(engine::Vector2 p) { testsupport::Tap(p); }
  // Advances the toolkit's game time in 16 ms steps.
  static void Run(float seconds) { testsupport::RunInterface(seconds); }

  testsupport::TempDir dir_;
  gui::UIPackage* pkg_ = nullptr;
};

}  // namespace guitest
