// Numbers of the interface package far outside what an interface uses (a radius of 1e308, a
// picture of 3e38 units, counts past int) read as their defaults with one error line: the
// package loads and draws in its usual time and memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/canvas.h"
#include "engine/image.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "tests/support/interface_util.h"
#include "tests/support/test_util.h"

namespace {

TEST(PackageRanges, NumbersOutOfRangeReadAsDefaultsWithOneLine) {
  struct Case {
    const char* what;
    const char* package;  // defines a picture "p" and a component "C"
    const char* linePart;
  };
  const Case cases[] = {
      {"huge radius",
       R"("pictures": {"p": {"size": [40, 40], "draw": [{"shape": "circle", "c": [20, 20],
          "r": 1e308, "fill": "#ffffff"}]}})",
       "r = 1e+308"},
      {"huge picture", R"("pictures": {"p": {"size": [3e38, 3e38], "draw": []}})", "size = 3e+38"},
      {"picture too large to make", R"("pictures": {"p": {"size": [90000, 20], "draw": []}})",
       "size = 90000"},
      {"star of a billion points",
       R"("pictures": {"p": {"size": [40, 40], "draw": [{"shape": "star", "c": [20, 20], "r": 9,
          "n": 1e9, "fill": "#ffffff"}]}})",
       "n = 1e+09"},
      {"series of 1e10 pictures",
       R"("series": [{"name": "s{i}", "count": 1e10, "variants": [{"size": [4, 4], "draw": []}]}])",
       "count = 1e+10"},
      {"list of 1e12 items",
       R"("components": {"Row": {"size": [10, 10]}, "C": {"size": [100, 100], "children": [
          {"type": "list", "name": "l", "size": [100, 100], "item": "Row", "numItems": 1e12}]}})",
       "numItems = 1e+12"},
      {"font of a million units",
       R"("components": {"C": {"size": [100, 100], "children": [
          {"type": "text", "name": "t", "size": [100, 100], "text": "x", "font": 1e6}]}})",
       "font = 1e+06"},
      {"page number past int",
       R"("components": {"C": {"size": [100, 100],
          "controllers": [{"name": "s", "pages": ["a", "b"]}], "children": [
          {"type": "graph", "name": "g", "size": [10, 10],
           "gears": [{"type": "display", "controller": "s", "pages": [1e20]}]}]}})",
       "pages = 1e+20"},
      {"data past int",
       R"("components": {"C": {"size": [100, 100], "children": [
          {"type": "graph", "name": "g", "size": [10, 10], "data": 1e300}]}})",
       "data = 1e+300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.File("Game"));
    testsupport::WriteBytes(dir.File("Game/10_test.json"), std::string("{") + c.package + "}");
    testsupport::ErrorLines errors;
    gui::UIPackage* pkg = testsupport::LoadGamePackage(dir.Path());
    ASSERT_NE(pkg, nullptr);
    auto canvas = engine::Canvas::Create(200, 200);
    if (pkg->HasPicture("p")) {
      const engine::Image* picture = pkg->GetPicture("p");
      ASSERT_NE(picture, nullptr);
      EXPECT_LE(picture->Width(), 4096);
      canvas->DrawImage(*picture, 0, 0);
    }
    if (pkg->HasComponent("C")) {
      gui::GRoot::inst().AddChild(gui::UIPackage::CreateObject("Game", "C"));
      gui::GRoot::inst().Draw(*canvas);
    }
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(c.linePart), std::string::npos) << errors.lines[0];
    testsupport::UnloadPackages();
  }
}

// A component that holds itself several times would grow to billions of objects within the
// nesting limit: one creation stops at its budget, says so once, and the rest is left out.
TEST(PackageRanges, AComponentHoldingItselfStopsAtItsBudget) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("Game"));
  testsupport::WriteBytes(dir.File("Game/10_test.json"), R"({"components": {"C": {
      "size": [100, 100], "children": [{"src": "C"}, {"src": "C"}, {"src": "C"}, {"src": "C"}]}}})");
  testsupport::ErrorLines errors;
  gui::UIPackage* pkg = testsupport::LoadGamePackage(dir.Path());
  ASSERT_NE(pkg, nullptr);
  std::unique_ptr<gui::GObject> made = gui::UIPackage::CreateObject("Game", "C");
  ASSERT_NE(made, nullptr);
  int withBudget = 0;
  for (const std::string& line : errors.lines) {
    withBudget += line.find("more than 50000 objects") != std::string::npos;
  }
  EXPECT_EQ(withBudget, 1);
  // The nesting limit's line and the budget's: nothing repeated per object.
  EXPECT_LE(errors.lines.size(), 2u);
  made.reset();
  testsupport::UnloadPackages();
}

}  // namespace
