#include "gui/ui_package.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/text_layout.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"

namespace gui {

using engine::Json;

namespace {

// The ten language page names, in index order; "pages": "languages" stands for them.
const std::vector<std::string>& LanguagePages() {
  // The order is a contract: AddGears fills text gears by position in this list, and
  // BuildComponent gives the same list to the language controller. English must stay at index 0,
  // because the text gears take page 0 as their fallback.
  static const std::vector<std::string> pages = {
      "English", "ChineseSimplified", "ChineseTraditional", "Russian",
      "French",  "Spanish",           "Japanese",           "Arabic",
      "Korean",  "Portuguese"};
  return pages;
}

// The root is built at depth 0 and each level of children adds one. A component holding itself
// once is therefore built at depths 0 to 16, and the copy at depth 17 comes back without children.
constexpr int kMaxDepth = 16;
// Objects one creation may make: far above the largest window, far below what a component
// that holds itself several times would grow to within the depth limit.
constexpr int kMaxObjects = 50000;

// State shared by all packages. Packages are held by pointer, so a UIPackage* handed out stays
// valid when the vector grows. The reported set holds the full text of lines already logged, both
// range errors and missing names; the missing list keeps the latter alone, in the order they
// turned up.
struct Registry {
  std::string assetRoot = "assets/ui";
  std::string language = "English";
  std::vector<std::unique_ptr<UIPackage>> packages;
  std::set<std::string> reported;
  std::vector<std::string> missing;
};

// The registry is made on first use and never deleted, so code that runs while static objects are
// being destroyed can still reach it.
Registry& Reg() {
  static Registry* r = new Registry();
  return *r;
}

// Numbers of the package are sizes, positions, times and counts of an interface of a few
// thousand units: anything beyond these reads as the default, with one error line, since a
// radius of 1e308 never finishes drawing and a picture of 3e38 units cannot be made.
constexpr double kMaxNumber = 100000;
// Longest side of a picture in pixels. GetPicture cuts a longer side down to this.
constexpr int kMaxPictureSide = 4096;
// Upper bound for counts and indexes read through Int, such as list items, columns, series length
// and the selected page; layers use it in both directions.
constexpr int kMaxCount = 10000;

// The finished line is itself the key for telling an error once: the same key with the same value
// is logged a single time, while another value for that key gives a new line.
void ReportRange(const char* key, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  const std::string line = "number " + std::string(key ? key : "") + " = " + text +
                           " is out of range; using the default";
  if (Reg().reported.insert(line).second) engine::Log::Error("interface package: " + line);
}

// Safe readers: a wrong type or a number out of range reads as the default.
float AsF(const Json& j, float def = 0, const char* key = "") {
  if (!j.is_number()) return def;
  const double v = j.get<double>();
  // Written as a negated test so that NaN, which fails both comparisons, also ends up at the
  // default.
  if (!(v >= -kMaxNumber && v <= kMaxNumber)) {
    ReportRange(key, v);
    return def;
  }
  return static_cast<float>(v);
}
float Num(const Json& j, const char* key, float def) {
  auto it = j.find(key);
  return it != j.end() ? AsF(*it, def, key) : def;
}
// A number in [lo, hi].
float NumIn(const Json& j, const char* key, float def, float lo, float hi) {
  const float v = Num(j, key, def);
  if (v >= lo && v <= hi) return v;
  ReportRange(key, v);
  return def;
}
// A whole number in [lo, hi] (a fraction is cut toward zero).
int Int(const Json& j, const char* key, int def, int lo, int hi) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return def;
  // The range is tested on the double, because casting a double that does not fit an int is
  // undefined. Cutting comes first, so 3.9 reads as 3 and -0.5 still passes a lower bound of 0.
  // The number is not held to kMaxNumber; the caller's lo and hi are the only limits.
  const double v = std::trunc(it->get<double>());
  if (!(v >= lo && v <= hi)) {
    ReportRange(key, v);
    return def;
  }
  return static_cast<int>(v);
}
bool Bool(const Json& j, const char* key, bool def) {
  auto it = j.find(key);
  return (it != j.end() && it->is_boolean()) ? it->get<bool>() : def;
}
std::string Str(const Json& j, const char* key, const std::string& def = "") {
  auto it = j.find(key);
  return (it != j.end() && it->is_string()) ? it->get<std::string>() : def;
}
// A pair [a, b] (or a single number for both).
bool Pair(const Json& j, const char* key, float& a, float& b) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (it->is_number()) {
    a = b = AsF(*it, a, key);
    return true;
  }
  if (it->is_array() && it->size() >= 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
    a = AsF((*it)[0], a, key);
    b = AsF((*it)[1], b, key);
    return true;
  }
  return false;
}

}  // namespace

// The definitions are filled by AddPackage and only read afterwards, while the two picture maps
// are caches that grow on demand and own their images. The std::less<> comparator lets the maps be
// searched with a string_view, without making a std::string for each lookup.
struct UIPackage::Data {
  std::map<std::string, engine::Color, std::less<>> palette;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> strings;
  std::map<std::string, Json, std::less<>> components;
  std::map<std::string, Json, std::less<>> pictureDefs;
  std::map<std::string, std::unique_ptr<engine::Image>, std::less<>> pictures;
  std::map<std::string, std::unique_ptr<engine::Image>, std::less<>> grayPictures;

  // Reads a colour from a palette name such as "$ink" or from a literal that ParseColor
  // understands. A value that is not a string, or text that cannot be parsed, quietly gives def;
  // an unknown palette name gives def and an error line.
  engine::Color ColorOf(const Json& j, engine::Color def) const {
    if (!j.is_string()) return def;
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '$') {
      auto it = palette.find(std::string_view(s).substr(1));
      if (it != palette.end()) return it->second;
      engine::Log::Error("interface package: unknown palette colour " + s);
      return def;
    }
    // "#RRGGBB@0.5" gives an alpha.
    float alpha = -1;
    // The suffix is cut off before ParseColor sees the text. An alpha of -1 marks that no suffix
    // was there, so the colour then keeps the alpha it was parsed with.
    std::size_t at = s.find('@');
    if (at != std::string::npos) {
      alpha = std::strtof(s.c_str() + at + 1, nullptr);
      s.resize(at);
    }
    if (!s.empty() && s[0] == '$') {
      auto it = palette.find(std::string_view(s).substr(1));
      if (it == palette.end()) return def;
      return alpha >= 0 ? it->second.WithAlpha(alpha) : it->second;
    }
    auto c = engine::ParseColor(s);
    if (!c) return def;
    if (alpha >= 0) c->a = alpha;
    return *c;
  }
  engine::Color Color(const Json& j, const char* key, engine::Color def) const {
    auto it = j.find(key);
    return it == j.end() ? def : ColorOf(*it, def);
  }
  // "@key" names a package text; anything else is the text itself.
  std::string Text(const std::string& s, std::string_view language) const {
    // A lone "@" is ordinary text. For a known key the order is the asked language, then English;
    // if neither exists, or the key is unknown, the string comes back as written, so "@key" itself
    // shows on screen.
    if (s.size() > 1 && s[0] == '@') {
      auto it = strings.find(std::string_view(s).substr(1));
      if (it != strings.end()) {
        auto t = it->second.find(language);
        if (t != it->second.end()) return t->second;
        auto en = it->second.find("English");
        if (en != it->second.end()) return en->second;
      }
    }
    return s;
  }
};

// Defined here because destroying the data needs Data as a complete type, which it is only in this
// source file.
UIPackage::~UIPackage() = default;

// Builds objects from the package's definitions.
struct PackageBuilder {
  // Both references must belong to the same package: pkg supplies the name and the picture caches,
  // d the definitions. A builder serves one creation and is then dropped, so its counters start
  // from zero each time.
  UIPackage& pkg;
  UIPackage::Data& d;
  int built = 0;             // objects made so far by this creation
  bool tooDeepSaid = false;  // the nesting limit is told once per creation

  std::unique_ptr<GObject> Create(std::string_view item, int depth);
  void BuildComponent(GComponent& com, const Json& def, int depth);
  std::unique_ptr<GObject> BuildChild(GComponent& parent, const Json& c, int depth);
  void ApplyCommon(GObject& o, const Json& c);
  void ApplyOverrides(GObject& o, const Json& c);
  void AddGears(GComponent& parent, GObject& o, const Json& c);
  std::unique_ptr<Transition> BuildTransition(GComponent& com, const Json& t);
  void AddDialogEffects(GComponent& com, const std::string& target);
  void DrawShapes(engine::Canvas& canvas, const Json& shapes);
};

namespace {

// The class has to be settled before anything else, since BuildComponent later asks AsProgress and
// AsButton to decide which extra settings to read. An unknown extension gives a plain component.
std::unique_ptr<GComponent> MakeByExtension(const std::string& ext) {
  if (ext == "button") return std::make_unique<GButton>();
  if (ext == "progress") return std::make_unique<GProgressBar>();
  if (ext == "list") return std::make_unique<GList>();
  return std::make_unique<GComponent>();
}

engine::TextAlign AlignOf(const std::string& s) {
  if (s == "center") return engine::TextAlign::Center;
  if (s == "right") return engine::TextAlign::Right;
  if (s == "start") return engine::TextAlign::Start;
  return engine::TextAlign::Left;
}

}  // namespace

// Looks for a component first and a picture second, so a component hides a picture of the same
// name. Each way out returns an object, never null, and BuildChild relies on that when it uses the
// result without a test.
std::unique_ptr<GObject> PackageBuilder::Create(std::string_view item, int depth) {
  auto it = d.components.find(item);
  if (it == d.components.end()) {
    if (d.pictureDefs.count(item) != 0) {
      auto img = std::make_unique<GImage>();
      img->SetName(item);
      const engine::Image* p = pkg.GetPicture(item);
      if (p != nullptr)
        img->SetSize(static_cast<float>(p->Width()), static_cast<float>(p->Height()));
      img->SetPicture(p, pkg.GetGrayPicture(item));
      return img;
    }
    UIPackage::ReportMissing(pkg.name(), "component", item);
    auto empty = std::make_unique<GComponent>();
    empty->SetName(item);
    empty->SetResourceName(item);
    empty->MarkStandIn();
    return empty;
  }
  const Json& def = it->second;
  std::unique_ptr<GComponent> com = MakeByExtension(Str(def, "extension"));
  com->SetName(item);
  com->SetResourceName(item);
  // Beyond the limit the object has its class and name but no size, children or controllers from
  // the definition. Returning it instead of null ends the recursion and leaves the caller's code
  // unchanged.
  if (depth > kMaxDepth) {
    if (!tooDeepSaid) {
      engine::Log::Error("interface package: components nest too deep at " + std::string(item));
      tooDeepSaid = true;
    }
    return com;
  }
  BuildComponent(*com, def, depth);
  return com;
}

// The order of steps matters. Controllers come before children, because AddGears looks them up in
// the parent; children come before the dialog effects, because those list the children that exist;
// pages are selected and gears applied at the end, when there is something for them to act on.
void PackageBuilder::BuildComponent(GComponent& com, const Json& def, int depth) {
  float w = 100, h = 100;
  Pair(def, "size", w, h);
  com.SetSize(w, h);
  float px, py;
  if (Pair(def, "pivot", px, py)) com.SetPivot(px, py, Bool(def, "anchor", false));
  // The object's present setting serves as the default, so a definition without these keys keeps
  // what the class of the object chose for itself.
  com.SetOpaque(Bool(def, "opaque", com.opaque()));
  com.SetClipping(Bool(def, "clip", com.clipping()));

  if (auto it = def.find("controllers"); it != def.end() && it->is_array()) {
    for (const Json& c : *it) {
      std::vector<std::string> pages;
      auto p = c.find("pages");
      if (p != c.end() && p->is_string() && p->get<std::string>() == "languages") {
        pages = LanguagePages();
      } else if (p != c.end() && p->is_array()) {
        for (const Json& name : *p) {
          if (name.is_string()) pages.push_back(name.get<std::string>());
        }
      }
      auto ctrl = std::make_unique<Controller>(&com, Str(c, "name"), std::move(pages));
      com.AddController(std::move(ctrl));
    }
  }
  // A child with "lang" needs a controller called "language" to hang its text gear on, so it is
  // added before the children are built. A controller of that name in the definition is kept as it
  // is; its pages must then follow the order of LanguagePages, since the gear is filled by index.
  bool usesLanguage = false;
  if (auto it = def.find("children"); it != def.end() && it->is_array()) {
    for (const Json& c : *it) {
      if (c.contains("lang")) usesLanguage = true;
    }
  }
  if (usesLanguage && com.FindController("language") == nullptr) {
    com.AddController(std::make_unique<Controller>(&com, "language", LanguagePages()));
  }
  if (auto it = def.find("children"); it != def.end() && it->is_array()) {
    for (const Json& c : *it) {
      if (!c.is_object()) continue;
      // A null child means that the object limit was reached; it is left out and the component
      // stays usable.
      if (auto child = BuildChild(com, c, depth + 1)) com.AddChild(std::move(child));
    }
  }
  if (auto* bar = com.AsProgress()) {
    bar->SetMax(Num(def, "max", 100));
    bar->SetValue(Num(def, "value", 0));
    std::string tt = Str(def, "titleType", "percent");
    bar->SetTitleType(tt == "valueAndMax" ? GProgressBar::TitleType::ValueAndMax
                      : tt == "value"     ? GProgressBar::TitleType::Value
                      : tt == "max"       ? GProgressBar::TitleType::Max
                                          : GProgressBar::TitleType::Percent);
    // Setup runs only now, with the children added and the maximum, value and title type in place.
    bar->Setup();
  }
  if (auto* btn = com.AsButton()) {
    std::string mode = Str(def, "mode");
    btn->SetMode(mode == "check"   ? GButton::Mode::Check
                 : mode == "radio" ? GButton::Mode::Radio
                                   : GButton::Mode::Common);
    btn->SetDownScale(Num(def, "downScale", 1.0f));
    btn->SetSound(Str(def, "sound"));
  }
  // Applied only when the key is present, and after the button and progress settings, so that it
  // has the last word over them.
  if (def.contains("touchable")) com.SetTouchable(Bool(def, "touchable", true));
  if (auto it = def.find("transitions"); it != def.end() && it->is_array()) {
    for (const Json& t : *it) {
      if (t.is_object()) com.AddTransition(BuildTransition(com, t));
    }
  }
  // "effects": "dialog" adds the standard open and close effects of a dialog.
  if (std::string mode = Str(def, "effects"); !mode.empty()) AddDialogEffects(com, mode);
  // Selected pages, then the gears of every controller.
  if (auto it = def.find("controllers"); it != def.end() && it->is_array()) {
    for (const Json& c : *it) {
      // The controllers were moved into the component above, so they are looked up again by name.
      // A "selected" of 3 on a controller with three pages is ignored, since the indexes end at 2.
      Controller* ctrl = com.FindController(Str(c, "name"));
      if (ctrl == nullptr) continue;
      int sel = Int(c, "selected", 0, 0, kMaxCount);
      if (sel > 0 && sel < ctrl->pageCount()) ctrl->SetSelectedIndex(sel);
    }
  }
  // New components show the current language.
  if (Controller* lang = com.FindController("language")) {
    // An unknown language has no page and changes nothing. As this comes after the "selected"
    // pages, the page of the current language wins over one named in the definition whenever its
    // index is above 0.
    int i = lang->PageIndex(Reg().language);
    if (i > 0) lang->SetSelectedIndex(i);
  }
  // Every controller is run through, including those left on page 0, which had no SetSelectedIndex
  // call above and whose gears would otherwise not have been applied here.
  for (int i = 0; i < com.numControllers(); ++i) com.OnControllerChanged(*com.GetControllerAt(i));
}

// Touches only the properties whose keys are present. That lets the same method set up a new
// child, refine an instance of a template and carry out a "set" entry, each time leaving the
// unnamed properties as they were.
void PackageBuilder::ApplyCommon(GObject& o, const Json& c) {
  float a, b;
  if (Pair(c, "xy", a, b)) o.SetXY(a, b);
  if (Pair(c, "size", a, b)) o.SetSize(a, b);
  if (Pair(c, "pivot", a, b)) o.SetPivot(a, b, Bool(c, "anchor", false));
  if (Pair(c, "scale", a, b)) o.SetScale(a, b);
  if (c.contains("rotation")) o.SetRotation(Num(c, "rotation", 0));
  if (c.contains("alpha")) o.SetAlpha(Num(c, "alpha", 1));
  if (c.contains("visible")) o.SetVisible(Bool(c, "visible", true));
  if (c.contains("touchable")) o.SetTouchable(Bool(c, "touchable", true));
  if (c.contains("grayed")) o.SetGrayed(Bool(c, "grayed", false));
  if (c.contains("draggable")) o.SetDraggable(Bool(c, "draggable", false));
  // Read through Int with its own range, because kMaxNumber would cut off larger values; a billion
  // either way still fits a 32-bit int.
  if (c.contains("data")) o.SetData(Int(c, "data", 0, -1000000000, 1000000000));
  if (c.contains("rel")) {
    std::string rel = Str(c, "rel");
    // An unknown word is not ignored: it resets the relation to None, also on a template child
    // that had one.
    o.SetRelation(rel == "fill"     ? Relation::Fill
                  : rel == "center" ? Relation::Center
                  : rel == "middle" ? Relation::Middle
                  : rel == "bottom" ? Relation::Bottom
                                    : Relation::None);
  }
  if (GComponent* com = o.AsCom()) {
    if (c.contains("opaque")) com->SetOpaque(Bool(c, "opaque", false));
    if (c.contains("clip")) com->SetClipping(Bool(c, "clip", false));
  }
}

// Handles what an instance changes in the content of its template: colour, title, icon and,
// through "set", its descendants. It must run before AddGears, which takes the colour, text and
// icon found on the object as the gears' fallbacks.
void PackageBuilder::ApplyOverrides(GObject& o, const Json& c) {
  if (c.contains("color")) o.SetColor(d.Color(c, "color", o.color()));
  if (auto it = c.find("title"); it != c.end() && it->is_string()) {
    // The English text is the base text of the object. Texts for the other languages come from the
    // "lang" key, whose gear is added afterwards.
    o.SetText(d.Text(it->get<std::string>(), "English"));
  }
  if (auto it = c.find("icon"); it != c.end() && it->is_string()) {
    std::string icon = it->get<std::string>();
    if (icon.rfind("ui://", 0) != 0 && !icon.empty()) icon = "ui://" + pkg.name() + "/" + icon;
    o.SetIcon(icon);
  }
  // "set": {"child/path": {props}} adjusts children of a template instance.
  if (auto it = c.find("set"); it != c.end() && it->is_object()) {
    GComponent* com = o.AsCom();
    if (com == nullptr) return;
    for (auto& [path, props] : it->items()) {
      if (!props.is_object()) continue;
      // Paths are relative to this object. The recursion lets the properties hold a "set" of their
      // own, relative to the target. "text" is applied last and so wins over "title" when both are
      // given.
      GObject* target = com->GetChildByPath(path);
      ApplyCommon(*target, props);
      ApplyOverrides(*target, props);
      if (auto t = props.find("text"); t != props.end() && t->is_string()) {
        target->SetText(d.Text(t->get<std::string>(), "English"));
      }
    }
  }
}

// Call this only when the object has its final position, size, colour and text and the parent has
// its controllers. The fallbacks are copied from the object at this moment, so later changes to
// the object do not reach them.
void PackageBuilder::AddGears(GComponent& parent, GObject& o, const Json& c) {
  // Texts per language: a text gear on the parent's "language" controller.
  if (auto it = c.find("lang"); it != c.end()) {
    Gear g;
    g.type = GearType::Text;
    g.controller = "language";
    const auto& langs = LanguagePages();
    g.pages.resize(langs.size());
    for (std::size_t i = 0; i < langs.size(); ++i) {
      std::string t;
      if (it->is_string()) {
        t = d.Text(it->get<std::string>(), langs[i]);
      } else if (it->is_object()) {
        // A string is resolved once per language, whereas an object lists literal texts by
        // language name. A language that is not listed takes the English entry, and without one
        // the object's own text: with English "Play" and French "Jouer", the Spanish page says
        // "Play".
        t = Str(*it, langs[i].c_str(), Str(*it, "English", o.text()));
      }
      g.pages[i].set = true;
      g.pages[i].text = t;
    }
    g.fallback = g.pages[0];
    o.AddGear(std::move(g));
  }
  auto it = c.find("gears");
  if (it == c.end() || !it->is_array()) return;
  for (const Json& gj : *it) {
    Gear g;
    std::string type = Str(gj, "type", "display");
    g.controller = Str(gj, "controller");
    Controller* ctrl = parent.FindController(g.controller);
    // Only this gear is dropped; the object and its other gears are kept.
    if (ctrl == nullptr) {
      engine::Log::Error("interface package: " + parent.resourceName() + "/" + o.name() +
                         ": gear on unknown controller \"" + g.controller + "\"");
      continue;
    }
    g.pages.resize(ctrl->pageCount());
    // Turns a page key into an index, or -1 if there is no such page. Names go first, so a page
    // called "2" is found by name before "2" is tried as an index. Keys over six digits are
    // refused, which keeps atoi from overflowing, and the cast to unsigned char is needed because
    // isdigit is undefined for negative values.
    auto pageOf = [&](const std::string& key) -> int {
      int i = ctrl->PageIndex(key);
      if (i < 0 && !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char ch) {
            return std::isdigit(ch) != 0;
          })) {
        i = key.size() <= 6 ? std::atoi(key.c_str()) : -1;
      }
      return (i >= 0 && i < ctrl->pageCount()) ? i : -1;
    };
    // A display gear holds only a mark per page. It needs neither fallback nor values, so it is
    // added here and the rest of the loop is skipped.
    if (type == "display") {
      g.type = GearType::Display;
      if (auto p = gj.find("pages"); p != gj.end() && p->is_array()) {
        for (const Json& page : *p) {
          // A number out of range reads as -1 and marks no page; a fraction is cut, so 1.7 means
          // page 1.
          int i = page.is_number() ? static_cast<int>(AsF(page, -1, "pages"))
                                   : pageOf(page.is_string() ? page.get<std::string>() : "");
          if (i >= 0 && i < ctrl->pageCount()) g.pages[i].set = true;
        }
      }
      o.AddGear(std::move(g));
      continue;
    }
    GearValue fallback;
    // The state of the object as designed becomes the fallback, which also fills the gaps in the
    // page values below.
    fallback.set = true;
    if (type == "xy") {
      g.type = GearType::XY;
      fallback.a = o.x();
      fallback.b = o.y();
    } else if (type == "size") {
      g.type = GearType::Size;
      fallback.a = o.width();
      fallback.b = o.height();
    } else if (type == "color") {
      g.type = GearType::Color;
      fallback.color = o.color();
    } else if (type == "text") {
      g.type = GearType::Text;
      fallback.text = o.text();
    } else if (type == "icon") {
      g.type = GearType::Icon;
      fallback.text = o.icon();
    } else if (type == "look") {
      g.type = GearType::Look;
      fallback.a = o.alpha();
      fallback.b = o.rotation();
      // A gear value has only numbers for this type, so the grayed flag travels as 1 or 0 in the
      // third one.
      fallback.c = o.grayed() ? 1.0f : 0.0f;
    } else {
      engine::Log::Error("interface package: unknown gear type " + type);
      continue;
    }
    g.fallback = fallback;
    if (auto v = gj.find("values"); v != gj.end() && v->is_object()) {
      for (auto& [key, val] : v->items()) {
        int i = pageOf(key);
        if (i < 0) continue;
        // Each page starts as a copy of the fallback, so a short or unusable value changes only
        // what it gives. A look of [0.5] sets the alpha to 0.5 and keeps the designed rotation and
        // grayed state.
        GearValue gv = fallback;
        gv.set = true;
        if ((g.type == GearType::XY || g.type == GearType::Size) && val.is_array() &&
            val.size() >= 2) {
          gv.a = AsF(val[0]);
          gv.b = AsF(val[1]);
        } else if (g.type == GearType::Look && val.is_array() && val.size() >= 1) {
          gv.a = AsF(val[0]);
          if (val.size() >= 2) gv.b = AsF(val[1]);
          if (val.size() >= 3) gv.c = AsF(val[2]);
        } else if (g.type == GearType::Color) {
          gv.color = d.ColorOf(val, fallback.color);
        } else if ((g.type == GearType::Text || g.type == GearType::Icon) && val.is_string()) {
          gv.text = val.get<std::string>();
          if (g.type == GearType::Icon && !gv.text.empty() && gv.text.rfind("ui://", 0) != 0) {
            gv.text = "ui://" + pkg.name() + "/" + gv.text;
          }
        }
        g.pages[i] = gv;
      }
    }
    o.AddGear(std::move(g));
  }
}

// Makes one child from its JSON entry; BuildComponent then adds it to the parent. Type-specific
// properties come first, followed by name, layer, overrides and gears for all types alike. The
// depth is already that of the child, so it is passed on without adding to it.
std::unique_ptr<GObject> PackageBuilder::BuildChild(GComponent& parent, const Json& c, int depth) {
  if (++built > kMaxObjects) {
    // The counter goes on rising past the limit, so this equality holds exactly once and the error
    // is logged once per creation. The count runs across all nested components, not per parent.
    if (built == kMaxObjects + 1) {
      engine::Log::Error("interface package: more than " + std::to_string(kMaxObjects) +
                         " objects in one component at " + parent.resourceName() +
                         "; the rest are left out");
    }
    return nullptr;
  }
  std::string type = Str(c, "type", "component");
  std::unique_ptr<GObject> o;
  if (type == "graph") {
    auto g = std::make_unique<GGraph>();
    ApplyCommon(*g, c);
    std::string shape = Str(c, "shape", "rect");
    // Without these keys the graph is a white area with a line width of 0. DrawShapes differs
    // here: its fill and line start out transparent.
    float lw = Num(c, "lineWidth", 0);
    engine::Color line = d.Color(c, "line", engine::Color::Black());
    engine::Color fill = d.Color(c, "fill", engine::Color::White());
    if (shape == "roundrect") {
      g->DrawRoundRect(lw, line, fill, Num(c, "radius", 8));
    } else if (shape == "ellipse" || shape == "circle") {
      g->DrawEllipse(lw, line, fill);
    } else if (shape == "polygon") {
      std::vector<engine::Vector2> pts;
      if (auto p = c.find("points"); p != c.end() && p->is_array()) {
        for (const Json& pt : *p) {
          if (pt.is_array() && pt.size() >= 2) pts.push_back({AsF(pt[0]), AsF(pt[1])});
        }
      }
      g->DrawPolygon(lw, line, fill, std::move(pts));
    } else if (shape == "empty") {
      g->Clear();
    } else {
      g->DrawRect(lw, line, fill);
    }
    o = std::move(g);
  } else if (type == "image") {
    auto img = std::make_unique<GImage>();
    std::string src = Str(c, "src");
    // The natural size of the picture is set first and ApplyCommon runs after it, so a "size" in
    // the entry overrides it. A missing picture is reported and leaves an image object with no
    // picture, at its given place in the tree.
    const engine::Image* p = pkg.GetPicture(src);
    if (p == nullptr) {
      UIPackage::ReportMissing(pkg.name(), "picture", src);
    } else {
      img->SetSize(static_cast<float>(p->Width()), static_cast<float>(p->Height()));
    }
    img->SetPicture(p, pkg.GetGrayPicture(src));
    ApplyCommon(*img, c);
    o = std::move(img);
  } else if (type == "text") {
    auto t = std::make_unique<GTextField>();
    ApplyCommon(*t, c);
    t->SetFontSize(NumIn(c, "font", 24, 1, 1000));
    t->SetBold(Bool(c, "bold", false));
    t->SetColor(d.Color(c, "color", engine::Color::Black()));
    t->SetAlign(AlignOf(Str(c, "align", "left")));
    std::string va = Str(c, "valign", "top");
    t->SetVerticalAlign(va == "middle"   ? VertAlign::Middle
                        : va == "bottom" ? VertAlign::Bottom
                                         : VertAlign::Top);
    t->SetUbb(Bool(c, "ubb", false));
    t->SetSingleLine(Bool(c, "singleLine", false));
    std::string as = Str(c, "autoSize", "none");
    // A stroke is a pair of width and colour; with fewer than two entries it is ignored.
    if (auto s = c.find("stroke"); s != c.end() && s->is_array() && s->size() >= 2) {
      t->SetStroke(AsF((*s)[0]), d.ColorOf((*s)[1], engine::Color::Black()));
    }
    t->SetShrinkToFit(NumIn(c, "shrink", 0, 0, 1000));
    t->SetText(d.Text(Str(c, "text"), "English"));
    // Set last, when font, style, shrinking and text are all known to the field.
    t->SetAutoSize(as == "both"     ? GTextField::AutoSize::Both
                   : as == "height" ? GTextField::AutoSize::Height
                                    : GTextField::AutoSize::None);
    o = std::move(t);
  } else if (type == "loader") {
    auto l = std::make_unique<GLoader>();
    ApplyCommon(*l, c);
    std::string fill = Str(c, "fill", "scale");
    l->SetFill(fill == "none"   ? GLoader::Fill::None
               : fill == "free" ? GLoader::Fill::ScaleFree
                                : GLoader::Fill::Scale);
    std::string url = Str(c, "url");
    if (!url.empty() && url.rfind("ui://", 0) != 0) url = "ui://" + pkg.name() + "/" + url;
    // The name is set ahead of the common SetName below, so the loader is already named when
    // SetURL starts its work.
    l->SetName(Str(c, "name"));
    l->SetURL(url);
    o = std::move(l);
  } else if (type == "list") {
    auto list = std::make_unique<GList>();
    ApplyCommon(*list, c);
    std::string item = Str(c, "item");
    if (!item.empty() && item.rfind("ui://", 0) != 0) item = "ui://" + pkg.name() + "/" + item;
    list->SetDefaultItem(item);
    std::string layout = Str(c, "layout", "column");
    list->SetLayout(layout == "row"    ? GList::Layout::SingleRow
                    : layout == "grid" ? GList::Layout::FlowHorizontal
                                       : GList::Layout::SingleColumn);
    list->SetLineGap(Num(c, "lineGap", 0));
    list->SetColumnGap(Num(c, "columnGap", 0));
    list->SetColumnCount(Int(c, "columns", 0, 0, kMaxCount));
    if (Bool(c, "virtual", false)) list->SetVirtual();
    list->SetName(Str(c, "name"));
    // Comes after the item address, layout, gaps and virtual mode, so the list has its final
    // settings by the time it is told how many items to hold.
    if (c.contains("numItems")) list->SetNumItems(Int(c, "numItems", 0, 0, kMaxCount));
    o = std::move(list);
  } else {
    // component, button or progress: an instance of a package component ("src"), or an
    // inline definition ("def").
    std::string src = Str(c, "src");
    if (!src.empty()) {
      o = Create(src, depth);
      if (GComponent* com = o->AsCom()) {
        // An instance of a button template declared as "button" must behave as one.
        if (type == "button" && com->AsButton() == nullptr) {
          engine::Log::Error("interface package: " + src + " is not a button template");
        }
      }
    } else {
      std::string ext = type == "button" ? "button" : type == "progress" ? "progress" : "";
      auto com = MakeByExtension(ext);
      // Without a "def" the object stays an empty component of the chosen class.
      if (auto def = c.find("def"); def != c.end() && def->is_object()) {
        BuildComponent(*com, *def, depth);
      }
      o = std::move(com);
    }
    // Runs after the template has been built, so the position, size and flags of the instance
    // replace those of the template. Done earlier, they would be overwritten by BuildComponent.
    ApplyCommon(*o, c);
  }
  // Replaces the item name that Create had set; without a "name" key the child is nameless. It has
  // to precede AddGears, whose error line quotes it.
  o->SetName(Str(c, "name"));
  if (c.contains("layer")) o->SetLayer(Int(c, "layer", kDefaultLayer, -kMaxCount, kMaxCount));
  ApplyOverrides(*o, c);
  AddGears(parent, *o, c);
  return o;
}

void PackageBuilder::AddDialogEffects(GComponent& com, const std::string& mode) {
  // Every child but the dimmed "close_panel" slides in or out together; the dim fades.
  (void)mode;
  // The slide covers the full width or height of the component, so children start or end outside
  // their places by a whole window. A component without a size would not move at all, hence the
  // fixed 640 and 1136.
  const float w = com.width() > 0 ? com.width() : 640, h = com.height() > 0 ? com.height() : 1136;
  struct Effect {
    const char* name;
    float dx, dy;
    bool in;
  };
  // The offsets give the far end of the movement: the start for an effect that comes in, the end
  // for one that goes out. At a height of 800, "up_in" runs from +800 to 0 and "down_out" from 0
  // to +800.
  const Effect effects[] = {{"up_in", 0, h, true},      {"left_in", -w, 0, true},
                            {"down_in", 0, -h, true},   {"down_out", 0, h, false},
                            {"right_out", w, 0, false}, {"up_out", 0, -h, false}};
  for (const Effect& e : effects) {
    // A transition of this name from the definition's own "transitions" is kept, which is why
    // those are added before the effects.
    if (com.FindTransition(e.name) != nullptr) continue;
    std::vector<TransitionItem> items;
    for (int i = 0; i < com.numChildren(); ++i) {
      GObject* child = com.GetChildAt(i);
      TransitionItem item;
      // Children are addressed by name, so one without a name gets no item and stays still.
      // Children added after the component was built are not covered either.
      item.target = child->name();
      if (child->name() == "close_panel") {
        item.prop = TransitionProp::Alpha;
        item.duration = 0.25f;
        item.ease = EaseType::Linear;
        item.from.x = e.in ? 0.0f : 1.0f;
        item.to.x = e.in ? 1.0f : 0.0f;
      } else if (!child->name().empty()) {
        item.prop = TransitionProp::XY;
        // Relative movement counts from the child's own place, so one pair of offsets suits all
        // children and 0 means the designed position.
        item.relative = true;
        item.duration = e.in ? 0.35f : 0.25f;
        item.ease = e.in ? EaseType::BackOut : EaseType::QuadIn;
        item.from.x = e.in ? e.dx : 0;
        item.from.y = e.in ? e.dy : 0;
        item.to.x = e.in ? 0 : e.dx;
        item.to.y = e.in ? 0 : e.dy;
      } else {
        continue;
      }
      items.push_back(std::move(item));
    }
    com.AddTransition(std::make_unique<Transition>(&com, e.name, std::move(items)));
  }
}

// An unknown property is treated as alpha. The property must be settled before readValue is
// called, since it decides whether a value is read as a colour or as numbers.
std::unique_ptr<Transition> PackageBuilder::BuildTransition(GComponent& com, const Json& t) {
  std::vector<TransitionItem> items;
  if (auto it = t.find("items"); it != t.end() && it->is_array()) {
    for (const Json& ij : *it) {
      TransitionItem item;
      item.target = Str(ij, "target");
      std::string prop = Str(ij, "prop", "alpha");
      item.prop = prop == "xy"         ? TransitionProp::XY
                  : prop == "size"     ? TransitionProp::Size
                  : prop == "scale"    ? TransitionProp::Scale
                  : prop == "rotation" ? TransitionProp::Rotation
                  : prop == "color"    ? TransitionProp::Color
                  : prop == "visible"  ? TransitionProp::Visible
                  : prop == "pivot"    ? TransitionProp::Pivot
                  : prop == "sound"    ? TransitionProp::Sound
                                       : TransitionProp::Alpha;
      item.time = Num(ij, "time", 0);
      item.duration = Num(ij, "duration", 0);
      item.ease = EaseFromName(Str(ij, "ease", "Quad.Out"));
      item.sound = Str(ij, "sound");
      item.relative = Bool(ij, "relative", false);
      // Returns whether the key is present, not whether its value was usable; a value of the wrong
      // type leaves the start value in place. One number fills both halves, so a scale of 1.2 is
      // even in both directions, and true or false becomes 1 or 0.
      auto readValue = [&](const char* key, TweenValue& v, engine::Color& color) -> bool {
        auto f = ij.find(key);
        if (f == ij.end()) return false;
        if (item.prop == TransitionProp::Color) {
          color = d.ColorOf(*f, engine::Color::White());
        } else if (f->is_number()) {
          v.x = v.y = AsF(*f, 0, key);
        } else if (f->is_boolean()) {
          v.x = f->get<bool>() ? 1.0f : 0.0f;
        } else if (f->is_array() && f->size() >= 2) {
          v.x = AsF((*f)[0]);
          v.y = AsF((*f)[1]);
        }
        return true;
      };
      item.hasFrom = readValue("from", item.from, item.fromColor);
      // "from" has to be read first: an item without "to" ends where it starts and so holds one
      // value for its whole duration.
      if (!readValue("to", item.to, item.toColor)) {
        item.to = item.from;
        item.toColor = item.fromColor;
      }
      items.push_back(std::move(item));
    }
  }
  return std::make_unique<Transition>(&com, Str(t, "name"), std::move(items));
}

// Draws a picture's shapes in list order, later ones over earlier ones. Fill and line are
// transparent and the line width is 0 unless given, so a closed shape with neither key leaves no
// mark.
void PackageBuilder::DrawShapes(engine::Canvas& c, const Json& shapes) {
  if (!shapes.is_array()) return;
  constexpr float kDeg = 3.14159265358979323846f / 180.0f;
  for (const Json& s : shapes) {
    std::string shape = Str(s, "shape");
    engine::Color fill = d.Color(s, "fill", engine::Color::Transparent());
    engine::Color line = d.Color(s, "line", engine::Color::Transparent());
    float lw = Num(s, "lineWidth", 0);
    float x = 0, y = 0, w = 0, h = 0, cx = 0, cy = 0;
    Pair(s, "xy", x, y);
    Pair(s, "size", w, h);
    Pair(s, "c", cx, cy);
    float r = Num(s, "r", 0);
    if (shape == "rect") {
      if (fill.a > 0) c.FillRect(x, y, w, h, fill);
      if (lw > 0) c.StrokeRect(x, y, w, h, lw, line);
    } else if (shape == "roundrect") {
      float rad = Num(s, "radius", 8);
      if (fill.a > 0) c.FillRoundedRect(x, y, w, h, rad, fill);
      if (lw > 0) c.StrokeRoundedRect(x, y, w, h, rad, lw, line);
    } else if (shape == "circle" && s.contains("gradient")) {
      // A shaded disc: three colours from the focus (offset from the centre) to the rim.
      const Json& g = s["gradient"];
      auto stop = [&](std::size_t i) {
        return g.is_array() && g.size() > i ? d.ColorOf(g[i], engine::Color::Transparent())
                                            : engine::Color::Transparent();
      };
      float fx = 0, fy = 0;
      Pair(s, "focus", fx, fy);
      c.FillCircleRadial(cx, cy, r, cx + fx, cy + fy, stop(0), stop(1), stop(2));
      if (lw > 0) c.StrokeEllipse(cx, cy, r, r, lw, line);
    } else if (shape == "circle" || shape == "ellipse") {
      // Both radii default to "r", which makes a circle the plain case and lets an ellipse name
      // only the radius that differs.
      float rx = Num(s, "rx", r), ry = Num(s, "ry", r);
      if (fill.a > 0) c.FillEllipse(cx, cy, rx, ry, fill);
      if (lw > 0) c.StrokeEllipse(cx, cy, rx, ry, lw, line);
    } else if (shape == "polygon" || shape == "star") {
      std::vector<engine::Vector2> pts;
      if (shape == "star") {
        // A star of n points has 2n corners, alternating between the outer and the inner radius at
        // steps of 180/n degrees. With n = 5 and r = 20 that is ten corners, 36 degrees apart, at
        // radii 20 and 9. The start at -90 degrees puts the first point at the top, as y grows
        // downward.
        int n = Int(s, "n", 5, 2, 360);
        float inner = r * Num(s, "inner", 0.45f);
        float rot = Num(s, "rotation", -90) * kDeg;
        for (int i = 0; i < n * 2; ++i) {
          float a = rot + i * 3.14159265358979323846f / n;
          float rr = (i % 2 == 0) ? r : inner;
          pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
      } else if (auto p = s.find("points"); p != s.end() && p->is_array()) {
        for (const Json& pt : *p) {
          if (pt.is_array() && pt.size() >= 2) pts.push_back({AsF(pt[0]), AsF(pt[1])});
        }
      }
      int n = static_cast<int>(pts.size());
      if (fill.a > 0) c.FillPolygon(pts.data(), n, fill);
      if (lw > 0) c.StrokePolygon(pts.data(), n, lw, line);
    } else if (shape == "line") {
      float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      Pair(s, "from", x1, y1);
      Pair(s, "to", x2, y2);
      // A line or an arc has nothing but its stroke, so a missing width becomes 1 here instead of
      // hiding the shape.
      c.DrawLine({x1, y1}, {x2, y2}, lw > 0 ? lw : 1, line, Num(s, "dash", 0), Num(s, "gap", 0));
    } else if (shape == "arc") {
      // Angles are given in degrees and turned into radians for the canvas; without them the arc
      // is a full circle.
      c.StrokeArc(cx, cy, r, Num(s, "a0", 0) * kDeg, Num(s, "a1", 360) * kDeg, lw > 0 ? lw : 1,
                  line);
    } else if (shape == "pie") {
      c.FillPie(cx, cy, r, Num(s, "a0", 0) * kDeg, Num(s, "a1", 360) * kDeg, fill);
    } else if (shape == "text") {
      engine::TextLayout t;
      t.SetFontSize(NumIn(s, "font", 24, 1, 1000));
      t.SetBold(Bool(s, "bold", false));
      t.SetWidth(w);
      t.SetAlign(AlignOf(Str(s, "align", "center")));
      t.SetText(Str(s, "text"));
      float ty = y;
      // With a height given, the text is centred in the box: a box of 40 and a text of 24 put it 8
      // below y. Without one, y is the top of the text.
      if (h > 0) ty = y + (h - t.Size().height) * 0.5f;
      engine::Color color = d.Color(s, "color", engine::Color::White());
      c.DrawText(t, x, ty, color, lw, line);
    } else {
      engine::Log::Error("interface package: unknown picture shape \"" + shape + "\"");
    }
  }
}

// UIPackage ---------------------------------------------------------------------------------

void UIPackage::SetAssetRoot(std::string dir) {
  Reg().assetRoot = std::move(dir);
}

// Only stores the name. Components that exist keep their page, while those created from now on
// pick the language up at the end of BuildComponent.
void UIPackage::SetLanguage(std::string_view page) {
  Reg().language.assign(page);
}

const std::string& UIPackage::Language() {
  return Reg().language;
}

UIPackage* UIPackage::GetByName(std::string_view name) {
  for (auto& p : Reg().packages) {
    if (p->name_ == name) return p.get();
  }
  return nullptr;
}

// Destroys the packages with their images, so pointers obtained from GetByName, AddPackage,
// GetPicture or GetGrayPicture must not be used afterwards. The lists of reported and missing
// names are kept.
void UIPackage::RemoveAllPackages() {
  Reg().packages.clear();
}

namespace {

// Expands a series: count pictures named by a pattern with {i}, whose shapes take colour
// variables from lists ("$$c1" in a shape means the i-th entry of "c1").
void ExpandSeries(const Json& series, std::map<std::string, Json, std::less<>>& out) {
  if (!series.is_array()) return;
  for (const Json& s : series) {
    std::string pattern = Str(s, "name", "item{i}");
    int count = Int(s, "count", 0, 0, kMaxCount);
    const Json* vars = s.contains("vars") && s["vars"].is_object() ? &s["vars"] : nullptr;
    const Json* variants =
        s.contains("variants") && s["variants"].is_array() ? &s["variants"] : nullptr;
    if (variants == nullptr || variants->empty()) continue;
    // The longest colour list sets the length of one colour round; shorter lists start over within
    // it.
    std::size_t colors = 1;
    if (vars != nullptr) {
      for (auto& [k, v] : vars->items()) {
        if (v.is_array() && !v.empty()) colors = std::max(colors, v.size());
      }
    }
    for (int i = 0; i < count; ++i) {
      // Colours change fastest and the variant moves on after each full colour round. With 3
      // colours and 2 variants, i = 4 gives colour 1 and variant 1, and i = 6 begins again at
      // colour 0 and variant 0.
      std::size_t ci = static_cast<std::size_t>(i) % colors;
      std::size_t vi = (static_cast<std::size_t>(i) / colors) % variants->size();
      // {i} is the index from 0; {n2} the number from 1 in two digits.
      std::string name = pattern;
      // Only the first of each mark in the pattern is replaced. For i = 4, "{i}" becomes "4" and
      // "{n2}" becomes "05". A pattern with neither mark gives every member the same name, so the
      // last one remains.
      std::size_t at = name.find("{i}");
      if (at != std::string::npos) name.replace(at, 3, std::to_string(i));
      at = name.find("{n2}");
      if (at != std::string::npos) {
        char n2[16];
        std::snprintf(n2, sizeof n2, "%02d", i + 1);
        name.replace(at, 4, n2);
      }
      Json shapes = (*variants)[vi];
      // Replace "$$var" strings.
      std::vector<Json*> stack{&shapes};
      while (!stack.empty()) {
        Json* j = stack.back();
        stack.pop_back();
        if (j->is_string()) {
          std::string v = j->get<std::string>();
          if (v.rfind("$$", 0) == 0 && vars != nullptr) {
            auto f = vars->find(v.substr(2));
            // The modulo lets a shorter list repeat: with ci = 4 and three entries, entry 1 is
            // used. An unknown variable or an empty list leaves the "$$" text as it was.
            if (f != vars->end() && f->is_array() && !f->empty()) *j = (*f)[ci % f->size()];
          } else if (v.find("{i}") != std::string::npos) {
            std::size_t p = v.find("{i}");
            v.replace(p, 3, std::to_string(i));
            *j = v;
          }
        } else if (j->is_array() || j->is_object()) {
          for (auto& e : *j) stack.push_back(&e);
        }
      }
      Json def;
      def["size"] = s.contains("size") ? s["size"] : Json::array({40, 40});
      def["draw"] = shapes;
      out[name] = def;
    }
  }
}

}  // namespace

// Accepts a folder path, a name, or a name with "UI/" in front. A folder that exists under the
// given path is taken first, then one under the asset root. The last part of the path becomes the
// package name.
UIPackage* UIPackage::AddPackage(std::string_view pathOrName) {
  std::string_view name = pathOrName;
  if (name.rfind("UI/", 0) == 0) name.remove_prefix(3);
  std::filesystem::path dir(pathOrName);
  if (!std::filesystem::is_directory(dir)) dir = std::filesystem::path(Reg().assetRoot) / name;
  std::string pkgName = dir.filename().string();
  // A second call returns the loaded package without reading the files again, even when the path
  // leads to another folder with the same last part.
  if (UIPackage* existing = GetByName(pkgName)) return existing;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    engine::Log::Error("interface package: no package folder " + dir.string());
    return nullptr;
  }
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.path().extension() == ".json") files.push_back(e.path());
  }
  // The order in which a directory is listed is unspecified. Sorting fixes it, and that matters
  // because a key repeated in a later file replaces the earlier one.
  std::sort(files.begin(), files.end());
  std::unique_ptr<UIPackage> pkg(new UIPackage());
  pkg->name_ = pkgName;
  pkg->data_ = std::make_unique<Data>();
  Data& d = *pkg->data_;
  std::vector<Json> docs;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = engine::ParseJson(ss.str());
    // A broken file costs only its own entries; the rest of the package still loads.
    if (!doc || !doc->is_object()) {
      engine::Log::Error("interface package: " + f.string() + " is not a JSON object");
      continue;
    }
    docs.push_back(std::move(*doc));
  }
  // Palettes and texts first: components and pictures refer to them.
  for (const Json& doc : docs) {
    if (auto p = doc.find("palette"); p != doc.end() && p->is_object()) {
      for (auto& [k, v] : p->items()) {
        // Palette values go straight to ParseColor, so the "$" and "@" forms of ColorOf do not
        // apply to them. Entries that cannot be parsed are left out.
        if (auto c = v.is_string() ? engine::ParseColor(v.get<std::string>()) : std::nullopt) {
          d.palette[k] = *c;
        }
      }
    }
    if (auto s = doc.find("strings"); s != doc.end() && s->is_object()) {
      for (auto& [k, v] : s->items()) {
        if (!v.is_object()) continue;
        for (auto& [lang, text] : v.items()) {
          // Texts are merged per language, so one file may hold the English text of a key and
          // another file its translation.
          if (text.is_string()) d.strings[k][lang] = text.get<std::string>();
        }
      }
    }
  }
  for (const Json& doc : docs) {
    if (auto p = doc.find("pictures"); p != doc.end() && p->is_object()) {
      for (auto& [k, v] : p->items()) d.pictureDefs[k] = v;
    }
    // Runs after the plain pictures of the same file, so a series member replaces a picture of the
    // same name there.
    if (auto s = doc.find("series"); s != doc.end()) ExpandSeries(*s, d.pictureDefs);
    if (auto c = doc.find("components"); c != doc.end() && c->is_object()) {
      for (auto& [k, v] : c->items()) {
        if (v.is_object()) d.components[k] = v;
      }
    }
  }
  // The package becomes visible to GetByName only once it is complete. The registry owns it from
  // here on, and the caller gets a borrowed pointer.
  Reg().packages.push_back(std::move(pkg));
  return Reg().packages.back().get();
}

std::unique_ptr<GObject> UIPackage::CreateObject(std::string_view package, std::string_view item) {
  UIPackage* p = GetByName(package);
  if (p == nullptr) {
    ReportMissing(package, "package", package);
    auto empty = std::make_unique<GComponent>();
    empty->SetName(item);
    empty->SetResourceName(item);
    empty->MarkStandIn();
    return empty;
  }
  PackageBuilder b{*p, *p->data_};
  return b.Create(item, 0);
}

bool UIPackage::ParseURL(std::string_view url, std::string_view& package, std::string_view& item) {
  constexpr std::string_view kScheme = "ui://";
  if (url.substr(0, kScheme.size()) != kScheme) return false;
  url.remove_prefix(kScheme.size());
  std::size_t slash = url.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 >= url.size()) return false;
  package = url.substr(0, slash);
  item = url.substr(slash + 1);
  return true;
}

std::unique_ptr<GObject> UIPackage::CreateObjectFromURL(std::string_view url) {
  std::string_view pkg, item;
  if (!ParseURL(url, pkg, item)) {
    ReportMissing("(address)", "item", url);
    // An address that cannot be split has no usable item name, so the component returned here is
    // nameless.
    return std::make_unique<GComponent>();
  }
  return CreateObject(pkg, item);
}

// The counterpart of ParseURL. It joins the parts without checking them, so an empty package or
// item gives an address that ParseURL refuses.
std::string UIPackage::GetItemURL(std::string_view package, std::string_view item) {
  std::string s = "ui://";
  s.append(package);
  s.push_back('/');
  s.append(item);
  return s;
}

void UIPackage::ReportMissing(std::string_view component, std::string_view kind,
                              std::string_view name) {
  std::string line;
  line.append(component.empty() ? "(unnamed)" : component);
  line.append(": no ");
  line.append(kind);
  line.append(" \"");
  line.append(name);
  line.append("\"");
  Registry& r = Reg();
  // The whole line is the key, so one name missing in one package is told once, however many
  // objects ask for it. Only the first report reaches the list and the log.
  if (!r.reported.insert(line).second) return;
  r.missing.push_back(line);
  engine::Log::Error("interface package: " + line);
}

// Refers to the live list, which grows with later reports and is emptied by ClearMissingNames.
const std::vector<std::string>& UIPackage::MissingNames() {
  return Reg().missing;
}

void UIPackage::ClearMissingNames() {
  Reg().missing.clear();
  // Clearing this too lets the same names be reported again; it also forgets the range errors,
  // which share the set.
  Reg().reported.clear();
}

bool UIPackage::HasComponent(std::string_view item) const {
  return data_->components.find(item) != data_->components.end();
}

bool UIPackage::HasPicture(std::string_view item) const {
  return data_->pictureDefs.find(item) != data_->pictureDefs.end();
}

std::vector<std::string> UIPackage::ComponentNames() const {
  std::vector<std::string> v;
  // The map is sorted by key, so the names come out in that order, the same on each run.
  for (auto& [k, _] : data_->components) v.push_back(k);
  return v;
}

std::vector<std::string> UIPackage::PictureNames() const {
  std::vector<std::string> v;
  for (auto& [k, _] : data_->pictureDefs) v.push_back(k);
  return v;
}

// Draws the picture on the first request and hands out the cached image from then on. The package
// keeps ownership. Null means that the name is unknown or the image could not be made; failures
// are not cached, so a later call tries again.
const engine::Image* UIPackage::GetPicture(std::string_view item) {
  auto cached = data_->pictures.find(item);
  if (cached != data_->pictures.end()) return cached->second.get();
  auto def = data_->pictureDefs.find(item);
  if (def == data_->pictureDefs.end()) return nullptr;
  float w = 40, h = 40;
  Pair(def->second, "size", w, h);
  if (w > kMaxPictureSide || h > kMaxPictureSide) {
    ReportRange("size", std::max(w, h));
    w = std::min<float>(w, kMaxPictureSide);
    h = std::min<float>(h, kMaxPictureSide);
  }
  // Rounding up keeps a fractional size from losing its last edge, so 40.2 becomes 41 pixels. The
  // lower bound turns zero and negative sizes into one pixel.
  auto img = engine::Image::Create(std::max(1, static_cast<int>(std::ceil(w))),
                                   std::max(1, static_cast<int>(std::ceil(h))));
  if (!img) return nullptr;
  PackageBuilder b{*this, *data_};
  if (auto draw = def->second.find("draw"); draw != def->second.end()) {
    b.DrawShapes(img->canvas(), *draw);
  }
  const engine::Image* raw = img.get();
  data_->pictures.emplace(std::string(item), std::move(img));
  return raw;
}

// Derives the gray version from the coloured one, which is drawn first if need be, and caches it
// separately. The size is that of the source.
const engine::Image* UIPackage::GetGrayPicture(std::string_view item) {
  auto cached = data_->grayPictures.find(item);
  if (cached != data_->grayPictures.end()) return cached->second.get();
  const engine::Image* src = GetPicture(item);
  if (src == nullptr) return nullptr;
  auto img = engine::Image::Create(src->Width(), src->Height());
  // The canvas of an image is reached only through a non-const object, hence the cast; the source
  // pixels are only read.
  engine::Canvas& from = const_cast<engine::Image*>(src)->canvas();
  std::uint8_t* in = from.Pixels();
  std::uint8_t* out = img->canvas().Pixels();
  int stride = from.Stride();
  for (int y = 0; y < src->Height(); ++y) {
    for (int x = 0; x < src->Width(); ++x) {
      std::uint32_t p;
      // Copying four bytes avoids alignment and aliasing trouble when reading a 32-bit value from
      // a byte buffer. Rows are found by the stride in bytes, which may differ from four times the
      // width.
      std::memcpy(&p, in + y * stride + x * 4, 4);
      // Premultiplied channels: a weighted sum stays premultiplied.
      std::uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // The weights add up to 256, so the shift divides by their sum: white stays 255 and pure red
      // gives 255 * 77 / 256 = 76. A weighted mean cannot exceed the largest channel, so the gray
      // value stays at or below alpha, as premultiplied pixels require.
      std::uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;
      std::uint32_t q = (a << 24) | (l << 16) | (l << 8) | l;
      std::memcpy(out + y * img->canvas().Stride() + x * 4, &q, 4);
    }
  }
  // The pixels were written straight into the buffer, not through drawing calls, so the canvas has
  // to be told that it changed.
  img->canvas().MarkDirty();
  const engine::Image* raw = img.get();
  data_->grayPictures.emplace(std::string(item), std::move(img));
  return raw;
}

std::vector<std::string> UIPackage::StringKeys() const {
  std::vector<std::string> v;
  for (auto& [k, _] : data_->strings) v.push_back(k);
  return v;
}

// Falls back to English and then to an empty string, unlike Data::Text, which shows the key. The
// empty string is static so that the returned reference stays valid; the others refer into the
// package and end with it.
const std::string& UIPackage::GetString(std::string_view key, std::string_view language) const {
  static const std::string kEmpty;
  auto it = data_->strings.find(key);
  if (it == data_->strings.end()) return kEmpty;
  auto t = it->second.find(language);
  if (t != it->second.end()) return t->second;
  auto en = it->second.find("English");
  return en != it->second.end() ? en->second : kEmpty;
}

}  // namespace gui
