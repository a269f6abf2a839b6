/*
 * Keeps the state of the toolkit's leaf objects and specialised components, and turns it into
 * canvas calls, text layouts and child positions. A setter generally stores its value and then
 * either marks the object dirty or reruns one central routine (Relayout for texts, Update for
 * progress bars, Arrange for lists), and drawing works from the stored result. Pictures are
 * borrowed from UIPackage in pairs, normal and grey, and the draw context decides which of the two
 * is painted. All text fields of a context share one text scale. A progress bar resizes its bar
 * only after Setup has recorded the full size, and a list recycles the item objects it removes
 * through a pool.
 */
#include "gui/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/canvas.h"
#include "engine/context.h"
#include "engine/image.h"
#include "gui/groot.h"
#include "gui/rich_text.h"
#include "gui/ui_package.h"

namespace gui {
namespace {

// Weighted brightness: the weights add up to 1, so white stays white, and pure red (1, 0, 0)
// becomes 0.299 in each channel. Alpha is kept.
engine::Color Gray(engine::Color c) {
  float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {l, l, l, c.a};
}

// Greying happens while drawing, so the stored colours stay as they were set and nothing has to be
// restored when the object is no longer grey.
engine::Color Shade(const DrawContext& dc, engine::Color c) {
  return dc.gray ? Gray(c) : c;
}

// Loads a package picture by address; null when the address names no picture.
void PictureFromURL(std::string_view url, const engine::Image*& picture,
                    const engine::Image*& gray) {
  // Cleared first because callers pass uninitialised pointers and every early return below must
  // leave both null.
  picture = gray = nullptr;
  std::string_view pkg, item;
  if (!UIPackage::ParseURL(url, pkg, item)) return;
  UIPackage* p = UIPackage::GetByName(pkg);
  if (p == nullptr || !p->HasPicture(item)) return;
  // Both twins are requested here, so the grey one is made as soon as the address is set, not when
  // the object is first greyed.
  picture = p->GetPicture(item);
  gray = p->GetGrayPicture(item);
}

}  // namespace

// GGraph ------------------------------------------------------------------------------------

void GGraph::DrawRect(float lineWidth, engine::Color line, engine::Color fill) {
  // Only records the shape; DrawSelf paints it later. The other Draw methods with a fill and a
  // line go through here for the shared fields.
  shape_ = Shape::Rect;
  lineWidth_ = lineWidth;
  line_ = line;
  fill_ = fill;
  MarkDirty();
}

void GGraph::DrawRoundRect(float lineWidth, engine::Color line, engine::Color fill, float radius) {
  DrawRect(lineWidth, line, fill);
  // Has to follow DrawRect, which sets shape_ to Rect. The ellipse and polygon versions depend on
  // the same order.
  shape_ = Shape::RoundRect;
  radius_ = radius;
}

void GGraph::DrawEllipse(float lineWidth, engine::Color line, engine::Color fill) {
  DrawRect(lineWidth, line, fill);
  shape_ = Shape::Ellipse;
}

void GGraph::DrawPolygon(float lineWidth, engine::Color line, engine::Color fill,
                         std::vector<engine::Vector2> points) {
  DrawRect(lineWidth, line, fill);
  shape_ = Shape::Polygon;
  points_ = std::move(points);
}

void GGraph::SetColor(engine::Color c) {
  // Only the fill changes; the outline keeps the colour given with the shape.
  if (c == fill_) return;
  fill_ = c;
  MarkDirty();
}

// The base test runs first, and only an ellipse refines it; the other shapes keep its answer. In a
// 100 x 50 ellipse the point (10, 5) gives dx = dy = -0.8, a sum of 1.28, so it misses although it
// lies within the rectangle.
bool GGraph::HitSelf(engine::Vector2 local) const {
  if (!GObject::HitSelf(local)) return false;
  if (shape_ == Shape::Ellipse) {
    float rx = width() * 0.5f, ry = height() * 0.5f;
    // A flat ellipse cannot be hit, and the divisions below need non-zero radii.
    if (rx <= 0 || ry <= 0) return false;
    float dx = (local.x - rx) / rx, dy = (local.y - ry) / ry;
    return dx * dx + dy * dy <= 1.0f;
  }
  return true;
}

void GGraph::DrawSelf(DrawContext& dc) {
  engine::Canvas& c = dc.canvas;
  engine::Color fill = Shade(dc, fill_), line = Shade(dc, line_);
  float w = width(), h = height();
  bool stroke = lineWidth_ > 0 && line.a > 0;
  switch (shape_) {
    case Shape::Empty:
      break;
    case Shape::Rect:
      if (fill.a > 0) c.FillRect(0, 0, w, h, fill);
      // The path is inset by half the line width: with a width of 100 and a line of 4 it runs from
      // 2 to 98, so a stroke centred on it stays within the object's bounds.
      if (stroke)
        c.StrokeRect(lineWidth_ * 0.5f, lineWidth_ * 0.5f, w - lineWidth_, h - lineWidth_,
                     lineWidth_, line);
      break;
    case Shape::RoundRect:
      if (fill.a > 0) c.FillRoundedRect(0, 0, w, h, radius_, fill);
      if (stroke) {
        // The corner radius shrinks by the same half line width as the inset, to stay concentric
        // with the fill's corner. The clamp covers radii smaller than that half width.
        c.StrokeRoundedRect(lineWidth_ * 0.5f, lineWidth_ * 0.5f, w - lineWidth_, h - lineWidth_,
                            std::max(0.0f, radius_ - lineWidth_ * 0.5f), lineWidth_, line);
      }
      break;
    case Shape::Ellipse:
      if (fill.a > 0) c.FillEllipse(w * 0.5f, h * 0.5f, w * 0.5f, h * 0.5f, fill);
      if (stroke) {
        c.StrokeEllipse(w * 0.5f, h * 0.5f, (w - lineWidth_) * 0.5f, (h - lineWidth_) * 0.5f,
                        lineWidth_, line);
      }
      break;
    case Shape::Polygon: {
      int n = static_cast<int>(points_.size());
      // The points are used as given: the object's size does not stretch them, and the outline is
      // not inset as it is for the other shapes.
      if (fill.a > 0) c.FillPolygon(points_.data(), n, fill);
      if (stroke) c.StrokePolygon(points_.data(), n, lineWidth_, line);
      break;
    }
  }
}

// GImage ------------------------------------------------------------------------------------

void GImage::SetPicture(const engine::Image* picture, const engine::Image* grayPicture) {
  picture_ = picture;
  gray_ = grayPicture;
  MarkDirty();
}

void GImage::SetIcon(std::string_view url) {
  if (url == url_) return;
  // The address is stored before the lookup, so repeating a missing one neither searches nor
  // reports again. An empty address clears the picture without a report.
  url_.assign(url);
  const engine::Image *p, *g;
  PictureFromURL(url, p, g);
  if (p == nullptr && !url.empty()) UIPackage::ReportMissing(name(), "picture", url);
  SetPicture(p, g);
}

void GImage::DrawSelf(DrawContext& dc) {
  // Without a grey twin, a greyed image falls back to its normal picture.
  const engine::Image* img = (dc.gray && gray_ != nullptr) ? gray_ : picture_;
  if (img == nullptr) return;
  dc.canvas.DrawImage(*img, 0, 0, width(), height());
}

// GTextField --------------------------------------------------------------------------------

namespace {

struct TextScaleState {
  float scale = 1.0f;
};

// Each context starts with texts as designed.
engine::OwnedSlot<TextScaleState> textScaleSlot;

// Walks the tree depth first. SetFontSize rereads the text scale, so SetTextScale has to store the
// new scale before calling this.
void RelayoutTexts(GObject& o) {
  if (GTextField* t = o.AsTextField()) t->SetFontSize(0);  // 0 keeps its designed size
  if (GComponent* c = o.AsCom()) {
    for (int i = 0; i < c->numChildren(); ++i) RelayoutTexts(*c->GetChildAt(i));
  }
}

}  // namespace

void GTextField::SetTextScale(float scale) {
  // Written as a negated test so that NaN, like zero and negative scales, also falls back to 1.
  if (!(scale > 0.0f)) scale = 1.0f;
  if (scale == textScaleSlot.Get().scale) return;
  textScaleSlot.Get().scale = scale;
  RelayoutTexts(GRoot::inst());
}

float GTextField::TextScale() {
  return textScaleSlot.Get().scale;
}

float GTextField::SmallestSize() const {
  if (shrinkMin_ > 0) return std::min(shrinkMin_, fontSize_);
  return TextScale() > 1.0f && autoSize_ == AutoSize::None ? fontSize_ : 0.0f;
}

GTextField::GTextField() {
  // The layout must start from the scaled size: a field made while the scale is 1.5 begins at 24 *
  // 1.5 = 36.
  layout_.SetFontSize(ScaledSize());
}

void GTextField::SetText(std::string_view t) {
  if (t == text_) return;
  text_.assign(t);
  Relayout();
}

void GTextField::SetNumber(long long value) {
  // A 64-bit value needs at most 20 characters with its sign, plus the terminator, so it is never
  // cut short.
  char buf[24];
  int n = std::snprintf(buf, sizeof buf, "%lld", value);
  SetText(std::string_view(buf, n > 0 ? static_cast<std::size_t>(n) : 0));
}

void GTextField::SetColor(engine::Color c) {
  if (c == color_) return;
  color_ = c;
  MarkDirty();
}

// fontSize_ holds the designed size, without the scale, while fontSize() answers the size the
// layout really uses. A size of 0 or less only applies the current text scale again.
void GTextField::SetFontSize(float size) {
  if (size > 0) fontSize_ = size;
  layout_.SetFontSize(ScaledSize());
  Relayout();
}

void GTextField::SetShrinkToFit(float minFontSize) {
  shrinkMin_ = minFontSize > 0 ? minFontSize : 0;
  Relayout();
}

void GTextField::SetBold(bool b) {
  layout_.SetBold(b);
  Relayout();
}

void GTextField::SetAlign(engine::TextAlign a) {
  // Alignment does not change the measured size, so a repaint is enough; bold, wrapping and markup
  // do change it and need Relayout.
  layout_.SetAlign(a);
  MarkDirty();
}

void GTextField::SetVerticalAlign(VertAlign v) {
  valign_ = v;
  MarkDirty();
}

void GTextField::SetUbb(bool ubb) {
  if (ubb == ubb_) return;
  ubb_ = ubb;
  Relayout();
}

void GTextField::SetSingleLine(bool single) {
  singleLine_ = single;
  Relayout();
}

void GTextField::SetAutoSize(AutoSize a) {
  autoSize_ = a;
  Relayout();
}

void GTextField::SetStroke(float width, engine::Color color) {
  // The outline is handed over at drawing time and takes no part in measuring, so automatic sizes
  // do not allow for it.
  strokeWidth_ = width;
  strokeColor_ = color;
  MarkDirty();
}

void GTextField::OnSizeChanged(float, float) {
  // With AutoSize::Both the text determines the width, so the object's width must not become a
  // wrapping limit.
  if (autoSize_ != AutoSize::Both) layout_.SetWidth(width());
  if (SmallestSize() > 0) ShrinkToFit();
}

bool GTextField::TextFits() const {
  if (layout_.IsEllipsized()) return false;
  // A single line fits in width by its ellipsis; made larger it must still fit in height.
  if (singleLine_) return TextScale() <= 1.0f || layout_.Size().height <= height() + 0.5f;
  // The half unit absorbs rounding: a text 40.4 high still fits a field of 40. A word broken
  // across lines counts as not fitting, which makes the text shrink further.
  return layout_.Size().height <= height() + 0.5f && !layout_.BreaksInsideWords();
}

void GTextField::ShrinkToFit() {
  // Steps of half a unit from the field's own size down to the smallest allowed.
  layout_.SetMaxHeight(0);
  // Each run starts again from the full scaled size, so a text that had shrunk grows back once it
  // is shorter or the field larger. The height limit of an earlier run is lifted first because it
  // would affect what TextFits measures.
  float size = ScaledSize();
  const float smallest = SmallestSize();
  layout_.SetFontSize(size);
  // From 36 down to 24 this takes at most 24 steps, each measured again. With a scale below 1 the
  // starting size can already be under the smallest, say 12 against 16; the loop is then skipped
  // and 12 stays.
  while (!TextFits() && size > smallest) {
    size = std::max(smallest, size - 0.5f);
    layout_.SetFontSize(size);
  }
  // Still too long at the smallest size the field allows: the lines beyond it are cut with an
  // ellipsis. Back at its designed size, a larger text is laid out as it always was.
  if (shrinkMin_ > 0 && !TextFits() && !singleLine_) layout_.SetMaxHeight(height());
  MarkDirty();
}

void GTextField::Relayout() {
  // Wrapping and width are set before the text is measured. A fixed-size field may then shrink its
  // text, while an automatic one takes its own size from the text instead.
  layout_.SetWrap(!singleLine_);
  layout_.SetWidth(autoSize_ == AutoSize::Both ? 0.0f : width());
  if (ubb_) {
    UbbToMarkup(text_, markup_);
    layout_.SetMarkup(markup_);
  } else {
    layout_.SetText(text_);
  }
  MarkDirty();
  if (SmallestSize() > 0 && autoSize_ == AutoSize::None) ShrinkToFit();
  if (autoSize_ != AutoSize::None) {
    engine::TextSize s = layout_.Size();
    AutoSize keep = autoSize_;
    autoSize_ = AutoSize::None;  // no re-entry through OnSizeChanged
    if (keep == AutoSize::Both) {
      // Rounded up so that the object is never smaller than its text: a width of 80.2 becomes 81.
      SetSize(std::ceil(s.width), std::ceil(s.height));
    } else {
      SetHeight(std::ceil(s.height));
    }
    autoSize_ = keep;
    // While autoSize_ was None, the resize above let OnSizeChanged set the object's width on the
    // layout. This takes that limit away again, so a longer text is not wrapped at the old width.
    if (keep == AutoSize::Both) layout_.SetWidth(0);
  }
}

void GTextField::DrawSelf(DrawContext& dc) {
  if (text_.empty()) return;
  float y = 0;
  if (valign_ != VertAlign::Top) {
    float h = layout_.Size().height;
    // The offset turns negative when the text is taller than the field: a text of 50 in a field of
    // 40 starts at -5 in the middle, overflowing equally at both ends, and at -10 at the bottom.
    y = valign_ == VertAlign::Middle ? (height() - h) * 0.5f : height() - h;
  }
  dc.canvas.DrawText(layout_, 0, y, Shade(dc, color_), strokeWidth_, Shade(dc, strokeColor_));
}

// GLoader -----------------------------------------------------------------------------------

void GLoader::SetURL(std::string_view url) {
  if (url == url_) return;
  url_.assign(url);
  // The old content goes before the lookup, so an empty or unknown address leaves the loader
  // showing nothing.
  picture_ = gray_ = nullptr;
  component_.reset();
  MarkDirty();
  if (url.empty()) return;
  std::string_view pkg, item;
  if (!UIPackage::ParseURL(url, pkg, item)) {
    // A bare item name means the "Game" package's item.
    pkg = "Game";
    item = url;
  }
  UIPackage* p = UIPackage::GetByName(pkg);
  // A picture takes precedence over a component of the same name.
  if (p != nullptr && p->HasPicture(item)) {
    picture_ = p->GetPicture(item);
    gray_ = p->GetGrayPicture(item);
    return;
  }
  if (p != nullptr && p->HasComponent(item)) {
    std::unique_ptr<GObject> o = UIPackage::CreateObject(pkg, item);
    // Ownership moves to component_ only when the object really is a component; anything else is
    // destroyed with o.
    if (o && o->AsCom()) component_.reset(static_cast<GComponent*>(o.release()));
    return;
  }
  UIPackage::ReportMissing(name(), "item", url);
}

void GLoader::DrawSelf(DrawContext& dc) {
  const engine::Image* img = (dc.gray && gray_ != nullptr) ? gray_ : picture_;
  if (img == nullptr) return;
  float w = width(), h = height();
  float iw = static_cast<float>(img->Width()), ih = static_cast<float>(img->Height());
  if (fill_ == Fill::ScaleFree) {
    dc.canvas.DrawImage(*img, 0, 0, w, h);
    return;
  }
  float k = 1.0f;
  // The smaller ratio keeps the whole picture visible in its own proportions. A 200 x 100 picture
  // in a 100 x 100 loader gets k = 0.5 and is drawn 100 x 50 at (0, 25). With Fill::None k stays 1
  // and the picture is centred at its own size.
  if (fill_ == Fill::Scale && iw > 0 && ih > 0) k = std::min(w / iw, h / ih);
  dc.canvas.DrawImage(*img, (w - iw * k) * 0.5f, (h - ih * k) * 0.5f, iw * k, ih * k);
}

// The loaded component is not in any child list, so the loader draws it itself. Only Fill::Scale
// resizes it; in the other modes it is centred at its own size.
void GLoader::DrawChildren(DrawContext& dc) {
  if (!component_) return;
  float cw = component_->width(), ch = component_->height();
  float k = 1.0f;
  if (fill_ == Fill::Scale && cw > 0 && ch > 0) k = std::min(width() / cw, height() / ch);
  dc.canvas.Save();
  // Translating before scaling keeps the offset in the loader's units. Save and Restore confine
  // both to this component.
  dc.canvas.Translate((width() - cw * k) * 0.5f, (height() - ch * k) * 0.5f);
  if (k != 1.0f) dc.canvas.Scale(k, k);
  component_->Draw(dc);
  dc.canvas.Restore();
}

// GButton -----------------------------------------------------------------------------------

GButton::GButton() {
  SetOpaque(true);
}

void GButton::SetSelected(bool s) {
  if (s == selected_) return;
  selected_ = s;
  SetState();
}

void GButton::SetPressed(bool down) {
  // Also protects the saved scale: a second press without a release would otherwise save the
  // already reduced scale, and the button would stay small.
  if (down == pressed_) return;
  pressed_ = down;
  if (downScale_ != 1.0f) {
    if (down) {
      savedScaleX_ = scaleX();
      savedScaleY_ = scaleY();
      SetScale(savedScaleX_ * downScale_, savedScaleY_ * downScale_);
    } else {
      SetScale(savedScaleX_, savedScaleY_);
    }
  }
  SetState();
}

// Pressed takes precedence over selected. A controller without a "selected" page shows "down" for
// a selected button, and one that lacks the chosen page is left as it is.
void GButton::SetState() {
  Controller* c = FindController("button");
  if (c == nullptr) return;
  const char* page = "up";
  if (pressed_) {
    page = "down";
  } else if (selected_) {
    page = c->PageIndex("selected") >= 0 ? "selected" : "down";
  }
  int i = c->PageIndex(page);
  if (i >= 0) c->SetSelectedIndex(i);
}

// GProgressBar ------------------------------------------------------------------------------

void GProgressBar::Setup() {
  // The sizes must be read before Update shrinks the bar, so this runs once. With the default
  // value of 50 out of 100, a bar 200 wide becomes 100, and a second call would take that 100 for
  // the full width. Sizes left at -1 mean that there is no such bar.
  if (GObject* bar = FindChild("bar")) barMaxWidth_ = bar->width();
  if (GObject* bar = FindChild("bar_v")) {
    barMaxHeight_ = bar->height();
    barStartY_ = bar->y();
  }
  Update();
}

void GProgressBar::SetMax(double m) {
  max_ = m;
  Update();
}
void GProgressBar::SetMin(double m) {
  min_ = m;
  Update();
}
void GProgressBar::SetValue(double v) {
  value_ = v;
  Update();
}
void GProgressBar::SetTitleType(TitleType t) {
  titleType_ = t;
  Update();
}

void GProgressBar::SetProp(TweenProp prop, const gui::TweenValue& v) {
  // The tween started by TweenValue arrives here on each step and goes through SetValue, so the
  // bar and its title move together.
  if (prop == TweenProp::Progress) {
    SetValue(v.x);
  } else {
    GComponent::SetProp(prop, v);
  }
}

GTweener& GProgressBar::TweenValue(double v, float duration) {
  // Stopped first so that two tweens do not both write the value; the new one starts from whatever
  // value has been reached.
  GTween::Kill(this, false);
  return GTween::To(static_cast<float>(value_), static_cast<float>(v), duration)
      .SetTarget(this, TweenProp::Progress);
}

void GProgressBar::Update() {
  double range = max_ - min_;
  // An empty or reversed range shows an empty bar instead of dividing by zero. From 0 to 200, a
  // value of 50 gives p = 0.25, so a bar with a full width of 120 is drawn 30 wide.
  double p = range > 0 ? (value_ - min_) / range : 0;
  p = std::clamp(p, 0.0, 1.0);
  if (barMaxWidth_ >= 0) {
    if (GObject* bar = FindChild("bar")) bar->SetWidth(static_cast<float>(barMaxWidth_ * p));
  }
  if (barMaxHeight_ >= 0) {
    if (GObject* bar = FindChild("bar_v")) {
      float h = static_cast<float>(barMaxHeight_ * p);
      bar->SetSize(bar->width(), h);
      // A vertical bar fills upwards, so its bottom edge stays put: starting at y 10 with a full
      // height of 100, p = 0.25 gives a height of 25 at y 85, and the bottom remains at 110.
      bar->SetY(barStartY_ + barMaxHeight_ - h);
    }
  }
  if (GObject* title = FindChild("title")) {
    // Large enough for two ints with signs and a slash. The percentage comes from the clamped p,
    // but the value titles print value_ itself, so 250 of 200 reads "250/200".
    char buf[48];
    int n = 0;
    switch (titleType_) {
      case TitleType::Percent:
        n = std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::round(p * 100)));
        break;
      case TitleType::ValueAndMax:
        n = std::snprintf(buf, sizeof buf, "%d/%d", static_cast<int>(std::round(value_)),
                          static_cast<int>(std::round(max_)));
        break;
      case TitleType::Value:
        n = std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::round(value_)));
        break;
      case TitleType::Max:
        n = std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::round(max_)));
        break;
    }
    title->SetText(std::string_view(buf, n > 0 ? static_cast<std::size_t>(n) : 0));
  }
}

// GList -------------------------------------------------------------------------------------

GList::GList() {
  SetOpaque(true);
  SetClipping(true);
  onTouchBegin.Add([this](EventContext& ctx) {
    dragging_ = true;
    lastTouch_ = ctx.position;
  });
  onTouchMove.Add([this](EventContext& ctx) {
    if (!dragging_) return;
    engine::Vector2 d = ctx.position - lastTouch_;
    lastTouch_ = ctx.position;
    float along = layout_ == Layout::SingleRow ? d.x : d.y;
    // The content follows the finger: a move of 10 units up gives along = -10 and raises the
    // scroll position by 10.
    SetScrollPos(scroll_ - along);
  });
  onTouchEnd.Add([this](EventContext&) { dragging_ = false; });
  onClick.Add([this](EventContext& ctx) {
    // Climbs from the object that was clicked to the direct child of the list that contains it. A
    // click on the list's own background ends at null and is ignored.
    GObject* o = ctx.initiator;
    while (o != nullptr && o->parent() != this) o = o->parent();
    if (o == nullptr || onClickItem.IsEmpty()) return;
    // A copy, so the sender seen by other listeners of the original event does not change.
    EventContext item = ctx;
    item.sender = o;
    onClickItem.Call(item);
  });
}

void GList::SetLayout(Layout l) {
  layout_ = l;
  Arrange();
}
void GList::SetLineGap(float g) {
  lineGap_ = g;
  Arrange();
}
void GList::SetColumnGap(float g) {
  columnGap_ = g;
  Arrange();
}
void GList::SetColumnCount(int n) {
  columnCount_ = n;
  Arrange();
}

void GList::SetVirtual() {
  virtual_ = true;
}

std::unique_ptr<GObject> GList::MakeItem() {
  // Pooled objects are reused before new ones are made and keep their old content, which the
  // renderer is expected to overwrite.
  if (!pool_.empty()) {
    std::unique_ptr<GObject> o = std::move(pool_.back());
    pool_.pop_back();
    return o;
  }
  if (defaultItem_.empty()) {
    UIPackage::ReportMissing(name(), "default item", "(none)");
    auto o = std::make_unique<GComponent>();
    // The same size that ItemSize assumes for a list without children.
    o->SetSize(100, 40);
    o->MarkStandIn();
    return o;
  }
  return UIPackage::CreateObjectFromURL(defaultItem_);
}

// The first child's size stands for every item, so positions and lengths are simple multiples;
// items of different sizes would overlap or leave gaps.
engine::Vector2 GList::ItemSize() const {
  if (numChildren() > 0) {
    GObject* c = GetChildAt(0);
    return {c->width(), c->height()};
  }
  return {100, 40};
}

int GList::ItemsPerLine() const {
  if (layout_ != Layout::FlowHorizontal) return 1;
  if (columnCount_ > 0) return columnCount_;
  float w = ItemSize().x;
  // One gap is added to the width because the last column has none after it: a width of 320 with
  // items of 100 and gaps of 10 gives 330 / 110 = 3. At least one column is kept in a narrow list.
  int n = static_cast<int>((width() + columnGap_) / (w + columnGap_));
  return std::max(1, n);
}

// Takes an item index, not a child index. Scrolling is built into the result, so any change of
// scroll_ needs Arrange. In a grid of 3 per line, index 7 lands in row 2, column 1.
engine::Vector2 GList::ItemPosition(int index) const {
  engine::Vector2 s = ItemSize();
  switch (layout_) {
    case Layout::SingleColumn:
      return {0, index * (s.y + lineGap_) - scroll_};
    case Layout::SingleRow:
      return {index * (s.x + columnGap_) - scroll_, 0};
    case Layout::FlowHorizontal: {
      int per = ItemsPerLine();
      int row = index / per, col = index % per;
      return {col * (s.x + columnGap_), row * (s.y + lineGap_) - scroll_};
    }
  }
  return {};
}

float GList::contentLength() const {
  if (numItems_ <= 0) return 0;
  engine::Vector2 s = ItemSize();
  if (layout_ == Layout::SingleRow) return numItems_ * (s.x + columnGap_) - columnGap_;
  // Rounds up to whole lines: 10 items at 3 per line make 4. With items 40 high and gaps of 5 the
  // length is 4 * 45 - 5 = 175, as no gap follows the last line.
  int lines = (numItems_ + ItemsPerLine() - 1) / ItemsPerLine();
  return lines * (s.y + lineGap_) - lineGap_;
}

void GList::SetScrollPos(float p) {
  float view = layout_ == Layout::SingleRow ? width() : height();
  // Content shorter than the view cannot scroll. A length of 175 in a view of 100 allows positions
  // from 0 to 75.
  float maxScroll = std::max(0.0f, contentLength() - view);
  p = std::clamp(p, 0.0f, maxScroll);
  if (p == scroll_) return;
  scroll_ = p;
  Arrange();
}

// Brings the item's line to the start of the view, or as near as the end of the content allows. An
// index out of range is ignored.
void GList::ScrollToView(int itemIndex) {
  if (itemIndex < 0 || itemIndex >= numItems_) return;
  engine::Vector2 s = ItemSize();
  float start;
  if (layout_ == Layout::SingleRow) {
    start = itemIndex * (s.x + columnGap_);
  } else {
    start = (itemIndex / ItemsPerLine()) * (s.y + lineGap_);
  }
  SetScrollPos(start);
}

void GList::SetNumItems(int n) {
  if (n < 0) n = 0;
  numItems_ = n;
  if (!virtual_) {
    while (numChildren() < n) AddChild(MakeItem());
    while (numChildren() > n) pool_.push_back(RemoveChild(GetChildAt(numChildren() - 1)));
    scroll_ = 0;
    Arrange();
    if (itemRenderer) {
      for (int i = 0; i < n; ++i) itemRenderer(i, GetChildAt(i));
    }
    return;
  }
  if (numChildren() == 0 && n > 0) AddChild(MakeItem());  // measure the item size
  // Brings the position back into range when the list has become shorter. The refresh is still
  // needed, since an unchanged position returns early and scrolling never changes the number of
  // children.
  SetScrollPos(scroll_);
  RefreshVirtualList();
}

void GList::RefreshVirtualList() {
  if (!virtual_) {
    if (itemRenderer) {
      for (int i = 0; i < numChildren(); ++i) itemRenderer(i, GetChildAt(i));
    }
    return;
  }
  engine::Vector2 s = ItemSize();
  float itemLen = layout_ == Layout::SingleRow ? s.x + columnGap_ : s.y + lineGap_;
  float view = layout_ == Layout::SingleRow ? width() : height();
  int per = ItemsPerLine();
  int firstLine = itemLen > 0 ? static_cast<int>(scroll_ / itemLen) : 0;
  // The extra line covers lines cut off at both ends. With lines of 45, a view of 100 and a scroll
  // of 89, the first line is 1 and ceil(2.22) + 1 = 4 lines are made; the last one starts at 180,
  // still inside the view's end at 189.
  int lines = itemLen > 0 ? static_cast<int>(std::ceil(view / itemLen)) + 1 : 1;
  firstIndex_ = firstLine * per;
  int count = std::clamp(numItems_ - firstIndex_, 0, lines * per);
  while (numChildren() < count) AddChild(MakeItem());
  while (numChildren() > count) pool_.push_back(RemoveChild(GetChildAt(numChildren() - 1)));
  // Items come back from the pool as they were left, perhaps hidden past the end of the list.
  for (int i = 0; i < count; ++i) GetChildAt(i)->SetVisible(true);
  // firstIndex_ is already up to date, so Arrange only places the children here and the renderer
  // runs once per item, below.
  Arrange();
  if (itemRenderer) {
    for (int i = 0; i < count; ++i) itemRenderer(firstIndex_ + i, GetChildAt(i));
  }
}

int GList::ChildIndexToItemIndex(int childIndex) const {
  return virtual_ ? firstIndex_ + childIndex : childIndex;
}

int GList::ItemIndexToChildIndex(int itemIndex) const {
  int c = virtual_ ? itemIndex - firstIndex_ : itemIndex;
  // An item outside the range that currently has children answers -1. With firstIndex_ at 6, item
  // 8 is child 2.
  return (c >= 0 && c < numChildren()) ? c : -1;
}

GObject* GList::AddItemFromPool() {
  GObject* o = AddChild(MakeItem());
  // The count follows the children here, and the renderer is not run: the caller fills in the
  // returned item.
  numItems_ = numChildren();
  Arrange();
  return o;
}

void GList::RemoveChildrenToPool() {
  while (numChildren() > 0) pool_.push_back(RemoveChild(GetChildAt(numChildren() - 1)));
  numItems_ = 0;
  scroll_ = 0;
}

// Placing the children is also what makes a virtual list scroll: when another line becomes the
// first, the same children are rendered again for new items, without making or removing any.
void GList::Arrange() {
  if (virtual_) {
    int before = firstIndex_;
    engine::Vector2 s = ItemSize();
    float itemLen = layout_ == Layout::SingleRow ? s.x + columnGap_ : s.y + lineGap_;
    int firstLine = itemLen > 0 ? static_cast<int>(scroll_ / itemLen) : 0;
    int first = firstLine * ItemsPerLine();
    if (first != before && numChildren() > 0) {
      // Set before rendering, so a renderer that asks for index conversions gets the new ones.
      firstIndex_ = first;
      // Near the end fewer items than children remain: with 10 items, first = 7 and 4 children,
      // three are shown and the fourth is hidden.
      int count = std::clamp(numItems_ - first, 0, numChildren());
      if (itemRenderer) {
        for (int i = 0; i < count; ++i) itemRenderer(first + i, GetChildAt(i));
      }
      for (int i = count; i < numChildren(); ++i) GetChildAt(i)->SetVisible(false);
      for (int i = 0; i < count; ++i) GetChildAt(i)->SetVisible(true);
    }
    // Runs even when the first line has not changed, because a scroll within one line still shifts
    // every child.
    for (int i = 0; i < numChildren(); ++i) GetChildAt(i)->SetXY(ItemPosition(firstIndex_ + i));
    return;
  }
  for (int i = 0; i < numChildren(); ++i) GetChildAt(i)->SetXY(ItemPosition(i));
}

}  // namespace gui
