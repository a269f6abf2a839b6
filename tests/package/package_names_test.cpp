// The interface package "Game" against the names the game's code asks for: every window and
// its children, controllers with their pages, transitions and pictures, written down from what
// each screen does with them. Creating and animating every component must log nothing missing.
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "tests/support/interface_util.h"
#include "tests/support/test_util.h"

namespace {

// The order is part of the check: CheckNames compares page i of a language controller with entry i
// here, so moving an entry fails controllers whose pages are right. The number of entries also has
// to agree with the literal 10 used there. The text test passes these same strings to
// SetSelectedPage as page names.
const char* const kLanguages[] = {"English", "ChineseSimplified", "ChineseTraditional", "Russian",
                                  "French",  "Spanish",           "Japanese",           "Arabic",
                                  "Korean",  "Portuguese"};

// A controller the code selects, with the number of pages it uses ("path/name" reaches a
// controller of a nested component). Zero pages means the ten language pages.
struct Ctl {
  const char* path;
  // A lower bound rather than an exact count, because CheckNames accepts a controller with more
  // pages than this. With 2 here, a controller of three pages passes and one of a single page
  // fails. The exception is kLang, which asks for exactly ten pages with given names.
  int pages;
};

// What the code asks of one package component.
struct Expect {
  // Used three ways by the first test: to ask the package for the component, to create it, and as
  // the label in front of failure messages.
  const char* component;
  // Paths start at the component itself, or below the prefix that CheckNames is given. An empty
  // list asks for nothing, so a row such as "dot" with three empty lists still requires that the
  // component exists and can be created.
  std::vector<const char*> children;     // child paths
  std::vector<Ctl> controllers;          // controllers and their pages
  std::vector<const char*> transitions;  // "name", or "child/path/name" on a nested component
};

// Zero can serve as the marker because a real demand for zero pages would check nothing.
// CheckNames must test for it before it compares counts, since "at least 0 pages" would let a
// language controller without pages through.
constexpr int kLang = 0;

// clang-format off
const std::vector<Expect>& Table() {
  // Built on the first call and kept until the program ends, so callers may hold references to the
  // rows. The rows store bare pointers, which stay valid because they point to string literals; a
  // pointer to a temporary string must not be put here.
  static const std::vector<Expect> table = {
      // Start-up ---------------------------------------------------------------------------
      {"SplashWnd", {}, {}, {"show"}},

      // The game screen ----------------------------------------------------------------------
      {"GameWnd",
       {"boxs", "effectRoot", "startCom", "startCom/LEVEL", "startCom/START", "effectRoot/good",
        "targetBtn", "lv", "star_jdt", "title_lv", "title_tt", "title_100ball", "buffBtn",
        "speedLab", "backPanel", "Pause_Btn", "PreGroup_Btn", "OverThis_Btn", "ScreenBom_Btn",
        "MoreBall_Btn", "ZhaOneLine_Btn", "TanTan_Btn", "ScreenBom_Btn/time", "MoreBall_Btn/time",
        "ZhaOneLine_Btn/time", "TanTan_Btn/time", "libao_btn", "libao_btn/tip", "boxs/dragPanel",
        "Ads_Btn", "boxs/title", "boxs/showNum", "DownCountLab", "SwtichBall_Btn", "_TeaTimeCom",
        "_TeaTimeCom/_TimeLab", "startCom/upScore",
        // the four walls' flashes are the board's children "0" to "3"
        "boxs/0", "boxs/1", "boxs/2", "boxs/3"},
       {{"GameStart", 2}, {"GameModel", 2}, {"GameStatus", 2}, {"SendTool", 4},
        {"startCom/language", kLang}, {"_TeaTimeCom/language", kLang}, {"effectRoot/good/IsGood", 2},
        {"PreGroup_Btn/status", 2}, {"libao_btn/showRed", 2}, {"buffBtn/showRed", 2},
        {"boxs/LastPush", 2},
        {"star_jdt/start_1/show", 2}, {"star_jdt/start_2/show", 2}, {"star_jdt/start_3/show", 2},
        {"ScreenBom_Btn/lock", 4}, {"MoreBall_Btn/lock", 4}, {"ZhaOneLine_Btn/lock", 4},
        {"TanTan_Btn/lock", 4}},
       {"AddSpeed", "SendToolEff", "_TeaEffShow", "_TeaEffHide", "startCom/show",
        "startCom/upScoreShow", "effectRoot/good/show", "effectRoot/good/show2", "boxs/showNum/show",
        "boxs/LastPushEff", "boxs/0/show", "boxs/1/show", "boxs/2/show", "boxs/3/show",
        "star_jdt/start_1/show", "star_jdt/start_1/hit", "star_jdt/start_2/show",
        "star_jdt/start_2/hit", "star_jdt/start_3/show", "star_jdt/start_3/hit"}},
      {"ball", {"taotaobuff", "wudi", "icon"}, {}, {}},
      {"dot", {}, {}, {}},
      {"jiguan", {}, {}, {"show"}},
      {"yindao", {}, {{"Show", 1}, {"language", kLang}}, {"show1"}},
      // one component per placed block kind; the numbered ones colour by hit points
      {"ZfxBlock", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"ZfxBlockDouble", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"LeftDownTrigngle", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"RightDownTrigngle", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"RightUpTrigngle", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"LeftUpTrigngle", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"BombOnePai", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"BombOneRow", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"BombShiZi", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"Bomb3x3", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"FixedBlock", {"box", "title"}, {{"box/color", 7}}, {"box/hit"}},
      {"AtkOnePai", {}, {}, {}},
      {"AtkOneRow", {}, {}, {}},
      {"AtkShiZi", {}, {}, {}},
      {"AddBlock", {}, {}, {}},
      {"RandomDirBlock", {}, {}, {}},
      {"ShowAddBlock", {}, {}, {}},

      // Main screen and overlay ----------------------------------------------------------------
      {"MainWnd",
       {"lv_list", "Setting_Btn", "Shop_Btn", "HOME_Btn", "TASK_Btn", "libao_btn", "phb_btn",
        "cj_btn", "arcade_btn"},
       {{"PageModel", 3}, {"libao_btn/showRed", 2}}, {}},
      {"LvItem", {"title"}, {{"dir", 3}, {"lv", 5}, {"lvType", 3}}, {}},
      {"GoldPanel", {"starBtn", "gold_btn", "gold_btn/icon", "panel"}, {{"show", 2}}, {}},
      {"iconfly", {"icon"}, {}, {}},

      // Continue and result --------------------------------------------------------------------
      {"ContinueWnd", {"jdt", "NextBtn", "NextBtn/numLabel", "close_panel", "close_btn"}, {},
       {"up_in", "left_in", "down_in", "down_out", "right_out", "up_out"}},
      {"GameOverWnd",
       {"jdt", "ttjdt", "jdt/reward1", "jdt/reward2", "nextBtn", "nextBtn_restart", "ttbackBtn",
        "LookAdsBtn", "homeBtn", "shareBtn", "ttshareBtn", "tianti", "tianti/LvLab",
        "tianti/scoreLab", "upScore", "upScoreDown", "lv_coin", "lv_label", "icon", "Start1",
        "Start2", "Start3", "close_panel"},
       {{"status", 3}, {"GameModel", 2}, {"jdt/language", kLang}, {"ttjdt/language", kLang},
        {"Start1/Show", 2}, {"Start2/Show", 2}, {"Start3/Show", 2}},
       {"up_in", "left_in", "down_out", "right_out", "Start1/ShowStar", "Start2/ShowStar",
        "Start3/ShowStar"}},
      {"FixWnd", {"title", "YesBtn", "NoBtn", "close_panel", "close_btn"}, {},
       {"up_in", "left_in", "down_out", "right_out"}},
      {"FixWnd2", {"title", "YesBtn", "NoBtn", "close_panel", "close_btn"}, {},
       {"up_in", "left_in", "down_out", "right_out"}},

      // Settings, pause and small dialogs ------------------------------------------------------
      {"SettingWnd",
       {"PrivacyBtn", "SoundBtn", "LgeBtn", "LgeBtn/desc", "RateUsBtn", "ContactUsBtn",
        "close_panel"},
       {}, {"Show", "Close"}},
      {"PauseWnd", {"SoundBtn", "HomeBtn", "ReplayBtn", "close_panel", "close_btn"}, {},
       {"down_in", "down_out"}},
      {"LanguageWnd",
       {"panel", "panel/0", "panel/1", "panel/2", "panel/3", "panel/4", "panel/5", "panel/6",
        "panel/7", "panel/8", "panel/9", "close_panel"},
       {}, {"up_in", "left_in", "down_out", "right_out"}},
      {"GoodWnd", {"good_btn", "close_panel"}, {}, {"up_in", "left_in", "down_out", "right_out"}},
      {"TipWnd", {"tips"}, {{"tips/lv", 6}}, {"show"}},

      // Tasks and achievements -----------------------------------------------------------------
      {"TaskWnd",
       {"BackBtn", "claimAllBtn", "tab1", "tab2", "list", "allnum", "chengjiulist", "close_panel"},
       {{"tab", 3}, {"Model", 2}}, {"up_in", "left_in", "down_out", "right_out"}},
      {"TaskItem", {"title", "desc", "coinLab", "icon", "StartBtn", "ClaimBtn", "bar"},
       {{"status", 3}, {"teshu", 3}}, {"Hidden"}},
      {"ChengJiuItem", {"bar", "icon", "title"}, {{"lv", 6}}, {}},

      // Lucky wheel ----------------------------------------------------------------------------
      {"ZhuanPanWnd",
       {"panel", "panel/zizheng", "panel/i0", "panel/i1", "panel/i2", "panel/i3", "panel/i4",
        "panel/i5", "panel/SpinBtn", "panel/LookSpinBtn", "panel/CloseBtn", "panel/smallcloseBtn",
        "panel/icon", "panel/1", "panel/12", "panel/24"},
       {{"panel/1/show", 4}, {"panel/2/show", 4}, {"panel/3/show", 4}, {"panel/4/show", 4},
        {"panel/5/show", 4}, {"panel/6/show", 4}, {"panel/7/show", 4}, {"panel/8/show", 4},
        {"panel/9/show", 4}, {"panel/10/show", 4}, {"panel/11/show", 4}, {"panel/12/show", 4},
        {"panel/13/show", 4}, {"panel/14/show", 4}, {"panel/15/show", 4}, {"panel/16/show", 4},
        {"panel/17/show", 4}, {"panel/18/show", 4}, {"panel/19/show", 4}, {"panel/20/show", 4},
        {"panel/21/show", 4}, {"panel/22/show", 4}, {"panel/23/show", 4}, {"panel/24/show", 4}},
       {"Close", "panel/ShowItem"}},

      // Timed rewards --------------------------------------------------------------------------
      {"AddBallWnd", {"ClaimBtn2", "title", "coin", "close_panel"}, {}, {"up_in", "down_out"}},
      {"OffLineWnd", {"claim", "claimx2", "noVideo", "buff", "coin", "close_panel"}, {}, {"up_in", "down_out"}},
      {"HJYWnd", {"title", "ClaimBtn2", "icon", "close_panel"}, {}, {"up_in", "down_out"}},
      {"SendBallWnd", {"adsBtn", "ClaimBtn2", "icon", "close_panel"}, {{"Model", 2}},
       {"up_in", "down_out"}},
      {"TeaTimeWnd", {"close_panel", "close_btn"}, {}, {"down_in", "down_out"}},

      // Shop -----------------------------------------------------------------------------------
      {"ShopWnd",
       {"BackBtn", "shopPanel", "shopPanel/freePanel", "shopPanel/freePanel/btn",
        "shopPanel/freePanel/t", "shopPanel/freePanel/title", "shopPanel/freePanel/tongji",
        "shopPanel/freePanel/icon", "ballList", "_PkgPanel", "_PkgPanel/pkg1",
        "_PkgPanel/pkg1/icon", "_PkgPanel/pkg1/freeLab", "_PkgPanel/pkg1/descLab", "close_panel"},
       {{"Model", 2}, {"Swtich", 3}}, {}},
      {"ShopBallItem",
       {"icon", "title", "tip", "used_title", "Inuse_title", "free_Title", "mbtn", "mbtn/old_m",
        "mbtn/title"},
       {{"hot", 3}, {"status", 4}}, {}},
  };
  return table;
}

// What each of the game screen's four tool buttons carries, by path below the button.
const Expect& ToolButton() {
  // The component name is left empty because CheckNames does not read it: the caller supplies the
  // created game screen, the button's path as prefix and the label for messages. With the prefix
  // "TanTan_Btn/", the entry "light" is looked up as "TanTan_Btn/light".
  static const Expect tool = {"", {"light", "lock_font", "openLab", "time", "title", "icon"},
                              {{"lock", 4}}, {"show", "open", "open2", "close"}};
  return tool;
}
// Names of direct children of GameWnd. The test adds the slash when it turns one into a prefix, so
// the entries must not end in a slash themselves.
const char* const kToolButtons[] = {"ScreenBom_Btn", "MoreBall_Btn", "ZhaOneLine_Btn",
                                    "TanTan_Btn"};

// Lists and the item component whose names their renderers ask for.
struct ListItem {
  const char* component;
  // Looked up with Find from the component, so a nested path would work too. The object found has
  // to be a list, not just any child with that name.
  const char* list;
  // Compared as a package URL with the list's default item, so the list must be set up to create
  // this very component; another component with the same children would fail.
  const char* item;
};
const ListItem kListItems[] = {{"MainWnd", "lv_list", "LvItem"},
                               {"TaskWnd", "list", "TaskItem"},
                               {"TaskWnd", "chengjiulist", "ChengJiuItem"},
                               {"ShopWnd", "ballList", "ShopBallItem"}};
// clang-format on

// Pictures the code addresses by name: icons set at run time and the ball catalogue.
std::vector<std::string> PictureNames() {
  // The list comes to 117 names: these 4, then icon0 to icon5, then the 32 plain numbers, then 5
  // diameters times 15 skins, which makes 75.
  std::vector<std::string> names = {"shop_miaoz_b", "shop_miaoz_h", "yx_buff_jiaqiu", "coin"};
  for (int i = 0; i < 6; ++i) names.push_back("icon" + std::to_string(i));
  // task and achievement kinds, by number
  for (int i = 1; i <= 32; ++i) names.push_back(std::to_string(i));
  // ball skins: diameter, "_12_", number 01 to 15
  for (int d : {20, 24, 28, 32, 36}) {
    // Skins count from 1 and the last is included, so each diameter gives 15 names, the first
    // being "20_12_01" and the last "36_12_15".
    for (int n = 1; n <= 15; ++n) {
      // The longest name made here has 8 characters, so with the closing zero it takes 9 of the 16
      // bytes. A larger number would have to be checked against this size, since snprintf cuts a
      // longer name without an error and the test would then ask for the wrong picture.
      char buf[16];
      // The number is padded to two digits, so skin 3 of diameter 24 is "24_12_03"; without the
      // padding the first nine names of each diameter would not match.
      std::snprintf(buf, sizeof buf, "%d_12_%02d", d, n);
      names.push_back(buf);
    }
  }
  return names;
}

// Find and Owner are public and static because CheckNames, a free function outside the fixture,
// calls them. The other helpers serve the test bodies alone and stay protected.
class PackageNames : public ::testing::Test {
 public:
  // Silent walk of a child path; null when any step is missing.
  static gui::GObject* Find(gui::GComponent& com, std::string_view path);
  // Splits "a/b/name" into the component at "a/b" and "name".
  static gui::GComponent* Owner(gui::GComponent& com, std::string_view path,
                                std::string_view& name);

 protected:
  void SetUp() override {
    // The fixture keeps a plain pointer and does not delete the package. If loading fails, the
    // fatal assertion below keeps the test body from running, so the tests use pkg_ without
    // checking it again.
    pkg_ = testsupport::LoadGamePackage();
    ASSERT_NE(pkg_, nullptr);
  }
  // The root is one object shared by all tests in the process. Resetting it here as well as inside
  // the animation test covers the case where an assertion leaves that test early with a component
  // still attached.
  void TearDown() override { gui::GRoot::inst().Reset(); }

  // Gives the caller sole ownership of a new component, or null when the named item is some other
  // kind of object. The kind is tested while the first pointer still owns the object, so a refused
  // object is destroyed on return. After release() nothing may fail before the new owner takes
  // over.
  static std::unique_ptr<gui::GComponent> Create(std::string_view name) {
    std::unique_ptr<gui::GObject> o = gui::UIPackage::CreateObject("Game", name);
    if (o->AsCom() == nullptr) return nullptr;
    return std::unique_ptr<gui::GComponent>(static_cast<gui::GComponent*>(o.release()));
  }

  // Visits the object first and its descendants after it, in child order, and includes the
  // starting object. The callback runs before the children are read, so the walk sees the child
  // list as the callback left it.
  static void ForEachObject(gui::GObject& o, const std::function<void(gui::GObject&)>& f) {
    f(o);
    if (gui::GComponent* com = o.AsCom()) {
      for (int i = 0; i < com->numChildren(); ++i) ForEachObject(*com->GetChildAt(i), f);
    }
  }

  gui::UIPackage* pkg_ = nullptr;
};

// Takes one step per pass. For "startCom/upScore" the first pass finds "startCom" and leaves
// "upScore"; the second finds that and leaves an empty path, which ends the loop. An empty path
// gives null, not the component itself, so Owner deals with plain names before calling this.
gui::GObject* PackageNames::Find(gui::GComponent& com, std::string_view path) {
  gui::GComponent* at = &com;
  gui::GObject* found = nullptr;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    // When no slash is left, the length is npos and substr returns all of the remaining text, so
    // the last step needs no special case.
    std::string_view step = path.substr(0, slash);
    // Null here means that the previous step found an object that cannot have children while the
    // path goes on. The test stands inside the loop so that a last step that is not a component,
    // such as a picture or a text, still counts as found.
    if (at == nullptr) return nullptr;
    found = at->FindChild(step);
    if (found == nullptr) return nullptr;
    at = found->AsCom();
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return found;
}

// Cuts at the last slash, so "star_jdt/start_1/show" gives the component at "star_jdt/start_1" and
// the name "show", while plain "show" gives the component passed in. The name is set even when the
// result is null. It is a view into the path, so the caller's string must outlive it.
gui::GComponent* PackageNames::Owner(gui::GComponent& com, std::string_view path,
                                     std::string_view& name) {
  std::size_t slash = path.rfind('/');
  name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (slash == std::string_view::npos) return &com;
  gui::GObject* o = Find(com, path.substr(0, slash));
  // A path that leads to something other than a component also gives null, since such an object
  // has no controllers or transitions to search.
  return o != nullptr ? o->AsCom() : nullptr;
}

// Checks the names of `e` below `prefix` ("" or "child/") of a component.
void CheckNames(gui::GComponent& com, const Expect& e, const std::string& prefix,
                const char* where) {
  // These checks do not stop the function, so one run reports all the missing children of a
  // component together.
  for (const char* child : e.children) {
    EXPECT_NE(PackageNames::Find(com, prefix + child), nullptr)
        << where << ": no child " << prefix << child;
  }
  for (const Ctl& c : e.controllers) {
    std::string_view name;
    // Must stay a named variable: after the next call, name points into this string, and a
    // temporary would be gone by the time FindController reads it.
    std::string path = prefix + c.path;
    gui::GComponent* owner = PackageNames::Owner(com, path, name);
    gui::Controller* ctrl = owner != nullptr ? owner->FindController(name) : nullptr;
    // Covers both a missing owner and an owner without this controller. The failure is recorded
    // and the loop moves on, because the page checks below would use the null pointer.
    if (ctrl == nullptr) {
      ADD_FAILURE() << where << ": no controller " << path;
      continue;
    }
    if (c.pages == kLang) {
      // Fatal on purpose, unlike the other checks here: a wrong count leaves the function before
      // page names are asked for by index. It ends this call alone, so the rest of this
      // component's names go unchecked while the calling test continues with the next component.
      ASSERT_EQ(ctrl->pageCount(), 10) << where << ": " << path;
      for (int i = 0; i < 10; ++i) EXPECT_EQ(ctrl->pageName(i), kLanguages[i]) << path;
    } else {
      EXPECT_GE(ctrl->pageCount(), c.pages) << where << ": " << path;
    }
  }
  for (const char* t : e.transitions) {
    std::string_view name;
    std::string path = prefix + t;
    gui::GComponent* owner = PackageNames::Owner(com, path, name);
    // The owner is tested first so that a broken path is reported as a missing transition instead
    // of being followed through a null pointer.
    EXPECT_TRUE(owner != nullptr && owner->FindTransition(name) != nullptr)
        << where << ": no transition " << path;
  }
}

// Runs in four steps: the table's components, the shared contents of the four tool buttons, the
// item component of each list, and the pictures. A component that is missing or cannot be created
// ends the test at once, so the steps after it are not reached in that run.
TEST_F(PackageNames, EveryNameTheWindowsAskForExists) {
  for (const Expect& e : Table()) {
    SCOPED_TRACE(e.component);
    ASSERT_TRUE(pkg_->HasComponent(e.component)) << "no component " << e.component;
    std::unique_ptr<gui::GComponent> com = Create(e.component);
    ASSERT_NE(com, nullptr);
    CheckNames(*com, e, "", e.component);
  }
  // Created anew because the instance checked in the loop was destroyed at the end of its pass.
  // One instance is enough for all four buttons, since CheckNames just looks names up and changes
  // nothing.
  std::unique_ptr<gui::GComponent> game = Create("GameWnd");
  ASSERT_NE(game, nullptr);
  for (const char* button : kToolButtons) {
    CheckNames(*game, ToolButton(), std::string(button) + "/", "GameWnd");
  }
  for (const ListItem& l : kListItems) {
    std::unique_ptr<gui::GComponent> com = Create(l.component);
    ASSERT_NE(com, nullptr);
    gui::GObject* list = Find(*com, l.list);
    // Both conditions are fatal because the next statement calls through the result of AsList().
    ASSERT_TRUE(list != nullptr && list->AsList() != nullptr) << l.component << "/" << l.list;
    EXPECT_EQ(list->AsList()->defaultItem(), gui::UIPackage::GetItemURL("Game", l.item))
        << l.component << "/" << l.list;
  }
  for (const std::string& p : PictureNames()) {
    // The first check asks whether the name is known, the second whether looking it up really
    // yields a picture. Neither is fatal, so all missing pictures are listed in one run.
    EXPECT_TRUE(pkg_->HasPicture(p)) << "no picture " << p;
    EXPECT_NE(pkg_->GetPicture(p), nullptr) << p;
  }
}

// Every component of the package builds, shows each page of each controller and plays every
// transition to its end without a missing name or any other error: gears on unknown controllers,
// unknown colours or pictures and transition targets that are not there all log.
TEST_F(PackageNames, EveryComponentBuildsAndAnimatesWithoutMissingNames) {
  // Stands before the loop and lives to the end of the test, so the lines checked last cover
  // building, page changes and animation of all the components.
  testsupport::ErrorLines errors;
  for (const std::string& name : pkg_->ComponentNames()) {
    SCOPED_TRACE(name);
    std::unique_ptr<gui::GComponent> com = Create(name);
    ASSERT_NE(com, nullptr);
    // Ownership passes to the root in the next statement, which leaves com empty. This plain
    // pointer keeps access to the component and is valid until the root is reset at the end of the
    // pass.
    gui::GComponent* raw = com.get();
    gui::GRoot::inst().AddChild(std::move(com));
    ForEachObject(*raw, [](gui::GObject& o) {
      gui::GComponent* c = o.AsCom();
      if (c == nullptr) return;
      for (int i = 0; i < c->numControllers(); ++i) {
        gui::Controller* ctrl = c->GetControllerAt(i);
        // Goes from the last page down, so a controller with three pages is set to 2, 1 and 0 and
        // is left on page 0 when the transitions run. A controller without pages is skipped.
        for (int p = ctrl->pageCount() - 1; p >= 0; --p) ctrl->SetSelectedIndex(p);
      }
      // All transitions of the component and its descendants are started before time moves, so
      // they run side by side and share the same stretch of simulated time.
      for (int i = 0; i < c->numTransitions(); ++i) c->GetTransitionAt(i)->Play();
    });
    // 400 steps of a sixtieth of a second make about 6.7 seconds of simulated time. A transition
    // that lasts longer, or repeats without end, is still playing afterwards and fails the check
    // below, so a longer animation in the package needs more steps here.
    for (int step = 0; step < 400; ++step) gui::GRoot::inst().Advance(1.0f / 60.0f);
    ForEachObject(*raw, [](gui::GObject& o) {
      if (gui::GComponent* c = o.AsCom()) {
        for (int i = 0; i < c->numTransitions(); ++i) {
          EXPECT_FALSE(c->GetTransitionAt(i)->playing()) << c->GetTransitionAt(i)->name();
        }
      }
    });
    // Clears the root before the next component is added, so that each one is animated alone. The
    // pointer raw must not be used after this.
    gui::GRoot::inst().Reset();
  }
  // Read once after all components are done. The trace with the component's name no longer applies
  // here, so the message prints the collected names themselves.
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty())
      << ::testing::PrintToString(gui::UIPackage::MissingNames());
  EXPECT_TRUE(errors.lines.empty()) << ::testing::PrintToString(errors.lines);
}

// Texts taken from the package's table resolve in every language (a key that is not in the
// table would show as "@key"), every glyph of them has a font, and they fit their fields.
TEST_F(PackageNames, LocalisedTextsResolveAndRenderInEveryLanguage) {
  for (const std::string& name : pkg_->ComponentNames()) {
    SCOPED_TRACE(name);
    std::unique_ptr<gui::GComponent> com = Create(name);
    ASSERT_NE(com, nullptr);
    // The same instance is switched from one language to the next instead of being created again,
    // so this also checks that texts and their layout follow a change of language.
    for (const char* lang : kLanguages) {
      ForEachObject(*com, [&](gui::GObject& o) {
        if (gui::GComponent* c = o.AsCom()) {
          // Nested components have language controllers of their own, so the whole tree is
          // switched in a first pass and the texts are read in a second. With a single pass, a
          // text could be measured before a controller further down had changed.
          if (gui::Controller* l = c->FindController("language")) l->SetSelectedPage(lang);
        }
      });
      ForEachObject(*com, [&](gui::GObject& o) {
        gui::GTextField* t = o.AsTextField();
        if (t == nullptr) return;
        // An empty text passes, since many fields may be filled later by code; the emptiness test
        // also comes before the first character is read.
        EXPECT_FALSE(!t->text().empty() && t->text()[0] == '@')
            << name << "/" << o.name() << " in " << lang << ": " << t->text();
        EXPECT_EQ(t->UnknownGlyphs(), 0)
            << name << "/" << o.name() << " in " << lang << ": " << t->text();
        // A label cut short with an ellipsis, or wrapped below its field, does not fit.
        auto* native = static_cast<PangoLayout*>(t->layout().NativeLayout());
        // Asks Pango whether the text was really shortened. A field that allows an ellipsis but
        // has room for its text passes.
        EXPECT_FALSE(pango_layout_is_ellipsized(native))
            << name << "/" << o.name() << " in " << lang << " is cut: " << t->text();
        // Allows 2 units for rounding and line spacing: in a field 30 high, a text of 32 passes
        // and one of 33 fails. A text that wraps onto an extra line exceeds this by far more.
        EXPECT_LE(t->textSize().height, t->height() + 2.0f)
            << name << "/" << o.name() << " in " << lang << " overflows: " << t->text();
      });
    }
  }
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty())
      << ::testing::PrintToString(gui::UIPackage::MissingNames());
}

// The table of localised texts holds every entry the code composes texts from, and each
// language has its own cells (a missing cell would fall back to the English text).
TEST_F(PackageNames, StringTableHoldsTheLocalisedEntries) {
  const char* const keys[] = {
      "SoundOff", "Gold",   "Free",     "Use",        "Inuse",   "Lv",           "LEVEL",
      "HomeName", "Replay", "feedback", "email",      "Share",   "shareContent", "beyond",
      "UpScore",  "PHB",    "Rank",     "HaveTime",   "LevelUp", "SUCCESS",      "TIP",
      "Claim",    "KeepOn", "Pkg1Desc", "PlayNow",    "Limit",   "FreeTitle",    "Lge",
      "MFTY",     "LockLv", "Continue", "EmailError", "Badger",  "BadgerDesc"};
  // Requires just the English cell, and any text will do. The other languages are covered by the
  // samples below.
  for (const char* key : keys) EXPECT_FALSE(pkg_->GetString(key, "English").empty()) << key;
  struct Cell {
    const char* key;
    const char* language;
    const char* text;
  };
  // The texts are compared exactly, including the space at the end of "Effective Time " and the
  // two spaces before the Chinese word for coins. "{0}" is expected literally, because the table
  // returns the text before a value is put in. The samples touch all ten languages, so a column
  // that is shifted or swapped shows up.
  const Cell cells[] = {
      {"HaveTime", "English", "Effective Time "},
      {"Continue", "English", "Keep playing!{0} Coins"},
      {"Continue", "ChineseSimplified", "继续游戏!{0}  金币"},
      {"Lv", "ChineseTraditional", "關卡:"},
      {"Gold", "Russian", "золото"},
      {"Gold", "French", "or"},
      {"Use", "Spanish", "Utilizar"},
      {"Inuse", "Japanese", "使用中で"},
      {"Lge", "Arabic", "عربي"},
      {"Claim", "Korean", "받기"},
      {"PlayNow", "Portuguese", "desafio"},
      // the task window's titles and descriptions, and the achievement titles
      {"TaskTitle_盾牌", "French", "Bouclier"},
      {"TaskDesc_13", "English", "Smash {0} bricks"},
      {"TaskDesc_31", "Spanish", "Hasta {0} minutos cuando está en línea"},
      {"CjName_32", "ChineseTraditional", "神聖的弓箭手"},
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(pkg_->GetString(c.key, c.language), c.text) << c.key << " in " << c.language;
  }
}

}  // namespace
