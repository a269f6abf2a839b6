#pragma once
// The leaf objects and the specialised components of the toolkit: graphs, images, texts,
// loaders, buttons, progress bars and lists.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_layout.h"
#include "gui/gcomponent.h"
#include "gui/tween.h"

namespace engine {
class Image;
}

namespace gui {

// A shape drawn with the canvas.
class GGraph : public GObject {
 public:
  enum class Shape { Empty, Rect, RoundRect, Ellipse, Polygon };

  ObjectType Type() const override { return ObjectType::Graph; }
  GGraph* AsGraph() override { return this; }

  void DrawRect(float lineWidth, engine::Color line, engine::Color fill);
  void DrawRoundRect(float lineWidth, engine::Color line, engine::Color fill, float radius);
  void DrawEllipse(float lineWidth, engine::Color line, engine::Color fill);
  // Points in local units.
  void DrawPolygon(float lineWidth, engine::Color line, engine::Color fill,
                   std::vector<engine::Vector2> points);
  void Clear() { shape_ = Shape::Empty; }
  Shape shape() const { return shape_; }

  engine::Color color() const override { return fill_; }
  void SetColor(engine::Color c) override;

  bool HitSelf(engine::Vector2 local) const override;

 protected:
  void DrawSelf(DrawContext& dc) override;

 private:
  Shape shape_ = Shape::Empty;
  float lineWidth_ = 0;
  engine::Color line_, fill_;
  float radius_ = 0;
  std::vector<engine::Vector2> points_;
};

// A picture of the package, stretched to the object's size.
class GImage : public GObject {
 public:
  ObjectType Type() const override { return ObjectType::Image; }
  GImage* AsImage() override { return this; }
  // The picture (owned by the package) and its greyed twin; either may be null.
  void SetPicture(const engine::Image* picture, const engine::Image* grayPicture);
  const engine::Image* picture() const { return picture_; }
  // Package address of the picture.
  const std::string& icon() const override { return url_; }
  void SetIcon(std::string_view url) override;

 protected:
  void DrawSelf(DrawContext& dc) override;

 private:
  const engine::Image* picture_ = nullptr;
  const engine::Image* gray_ = nullptr;
  std::string url_;
};

enum class VertAlign { Top, Middle, Bottom };

// A text. With ubb on, the small rich-text subset is understood: [color=#RRGGBB]..[/color],
// [b]..[/b], [i]..[/i], [size=N]..[/size] and line breaks.
class GTextField : public GObject {
 public:
  enum class AutoSize { None, Both, Height };

  GTextField();
  ObjectType Type() const override { return ObjectType::Text; }
  GTextField* AsTextField() override { return this; }

  const std::string& text() const override { return text_; }
  void SetText(std::string_view t) override;
  // Sets a decimal number without building a string on the heap.
  void SetNumber(long long value);

  engine::Color color() const override { return color_; }
  void SetColor(engine::Color c) override;
  void SetFontSize(float size);
  float fontSize() const { return layout_.FontSize(); }
  void SetBold(bool b);
  void SetAlign(engine::TextAlign a);
  void SetVerticalAlign(VertAlign v);
  void SetUbb(bool ubb);
  void SetSingleLine(bool single);
  void SetAutoSize(AutoSize a);
  // Outline around the glyphs, in interface units (0: none).
  void SetStroke(float width, engine::Color color);
  // Text too long for the field is drawn smaller, down to minFontSize (0: never), before it
  // is cut with an ellipsis; a wrapping field also shrinks rather than break inside a word or
  // grow beyond its height.
  void SetShrinkToFit(float minFontSize);
  float shrinkToFit() const { return shrinkMin_; }

  // Every text drawn larger by `scale` (1: as designed; a setting for players who need bigger
  // text). A text too large for its field then shrinks back, never below its designed size, so
  // that it fits wherever it fitted before. Texts already made are laid out again.
  static void SetTextScale(float scale);
  static float TextScale();

  // Size of the laid-out text.
  engine::TextSize textSize() const { return layout_.Size(); }
  int UnknownGlyphs() const { return layout_.UnknownGlyphs(); }
  const engine::TextLayout& layout() const { return layout_; }

 protected:
  void DrawSelf(DrawContext& dc) override;
  void OnSizeChanged(float oldWidth, float oldHeight) override;

 private:
  void Relayout();
  void ShrinkToFit();
  bool TextFits() const;
  // The size drawn (the designed size times the text scale) and the smallest a too-long text
  // may shrink to (0: it never shrinks).
  float ScaledSize() const { return fontSize_ * TextScale(); }
  float SmallestSize() const;

  engine::TextLayout layout_;
  std::string text_;
  std::string markup_;
  engine::Color color_ = engine::Color::Black();
  VertAlign valign_ = VertAlign::Top;
  bool ubb_ = false;
  bool singleLine_ = false;
  AutoSize autoSize_ = AutoSize::None;
  float strokeWidth_ = 0;
  engine::Color strokeColor_ = engine::Color::Black();
  float fontSize_ = 24;
  float shrinkMin_ = 0;
};

// Shows a package item by address "ui://Game/name": a picture or a component.
class GLoader : public GObject {
 public:
  enum class Fill { None, Scale, ScaleFree };

  ObjectType Type() const override { return ObjectType::Loader; }
  GLoader* AsLoader() override { return this; }

  const std::string& icon() const override { return url_; }
  void SetIcon(std::string_view url) override { SetURL(url); }
  const std::string& url() const { return url_; }
  // An unknown address is logged once and shows nothing.
  void SetURL(std::string_view url);
  void SetFill(Fill f) { fill_ = f; }
  // The component shown, when the item is one.
  GComponent* component() const { return component_.get(); }

 protected:
  void DrawSelf(DrawContext& dc) override;
  void DrawChildren(DrawContext& dc) override;

 private:
  std::string url_;
  const engine::Image* picture_ = nullptr;
  const engine::Image* gray_ = nullptr;
  std::unique_ptr<GComponent> component_;
  Fill fill_ = Fill::Scale;
};

// A button: a component with a "title" text, an "icon" loader and a controller "button"
// (pages "up", "down", and "selected" for check buttons).
class GButton : public GComponent {
 public:
  enum class Mode { Common, Check, Radio };

  GButton();
  ObjectType Type() const override { return ObjectType::Button; }
  GButton* AsButton() override { return this; }

  const std::string& title() const { return text(); }
  void SetTitle(std::string_view t) { SetText(t); }
  bool selected() const { return selected_; }
  void SetSelected(bool s);
  void SetMode(Mode m) { mode_ = m; }
  Mode mode() const { return mode_; }
  // Scale applied while pressed (1: none).
  void SetDownScale(float s) { downScale_ = s; }
  // Sound played at each click (empty: none).
  void SetSound(std::string_view name) { sound_.assign(name); }
  const std::string& sound() const { return sound_; }

  // Called by the root while a finger presses the button.
  void SetPressed(bool down);

 private:
  void SetState();
  Mode mode_ = Mode::Common;
  bool selected_ = false;
  bool pressed_ = false;
  float downScale_ = 1.0f;
  float savedScaleX_ = 1.0f, savedScaleY_ = 1.0f;
  std::string sound_;
};

// A progress bar: the child "bar" (or "bar_v", vertical) shows value / max; "title" shows text.
class GProgressBar : public GComponent {
 public:
  enum class TitleType { Percent, ValueAndMax, Value, Max };

  ObjectType Type() const override { return ObjectType::ProgressBar; }
  GProgressBar* AsProgress() override { return this; }

  double max() const { return max_; }
  double min() const { return min_; }
  double value() const { return value_; }
  void SetMax(double m);
  void SetMin(double m);
  void SetValue(double v);
  void SetTitleType(TitleType t);
  // Tweens the value to v in `duration` seconds; the bar follows every update.
  GTweener& TweenValue(double v, float duration);

  void SetProp(TweenProp prop, const gui::TweenValue& v) override;
  // Called once children exist: remembers the full size of the bar.
  void Setup();

 private:
  void Update();
  double max_ = 100, min_ = 0, value_ = 50;
  TitleType titleType_ = TitleType::Percent;
  float barMaxWidth_ = -1, barMaxHeight_ = -1;
  float barStartY_ = 0;
};

// A list of items made from a package component, laid out in a column, a row or a grid, with
// touch scrolling. A virtual list makes only the items in view and renders them on demand.
class GList : public GComponent {
 public:
  enum class Layout { SingleColumn, SingleRow, FlowHorizontal };
  using ItemRenderer = std::function<void(int index, GObject* item)>;

  GList();
  ObjectType Type() const override { return ObjectType::List; }
  GList* AsList() override { return this; }

  // Package address of the item component.
  void SetDefaultItem(std::string_view url) { defaultItem_.assign(url); }
  const std::string& defaultItem() const { return defaultItem_; }
  void SetLayout(Layout l);
  void SetLineGap(float g);
  void SetColumnGap(float g);
  // Columns of a grid (0: as many as fit).
  void SetColumnCount(int n);

  ItemRenderer itemRenderer;
  // Runs when an item is clicked; the context's sender is the item.
  EventListener onClickItem;

  void SetVirtual();
  bool isVirtual() const { return virtual_; }
  // Number of items; makes or reuses item objects and renders each through itemRenderer.
  void SetNumItems(int n);
  int numItems() const { return numItems_; }
  // Re-renders the items in view.
  void RefreshVirtualList();
  // Item index of a child (virtual lists), or the child index.
  int ChildIndexToItemIndex(int childIndex) const;
  int ItemIndexToChildIndex(int itemIndex) const;

  // Non-virtual use: adds an item made from the default item.
  GObject* AddItemFromPool();
  void RemoveChildrenToPool();

  // Scrolling along the list's axis, in units (0 at the start).
  float scrollPos() const { return scroll_; }
  void SetScrollPos(float p);
  void ScrollToView(int itemIndex);
  // Units one step of the mouse wheel scrolls.
  static constexpr float kWheelStep = 90.0f;
  float contentLength() const;

 private:
  void Arrange();
  engine::Vector2 ItemPosition(int index) const;
  engine::Vector2 ItemSize() const;
  int ItemsPerLine() const;
  std::unique_ptr<GObject> MakeItem();

  std::string defaultItem_;
  Layout layout_ = Layout::SingleColumn;
  float lineGap_ = 0, columnGap_ = 0;
  int columnCount_ = 0;
  bool virtual_ = false;
  int numItems_ = 0;
  int firstIndex_ = 0;  // item index of the first child (virtual lists)
  float scroll_ = 0;
  bool dragging_ = false;
  engine::Vector2 lastTouch_;
  std::vector<std::unique_ptr<GObject>> pool_;
};

}  // namespace gui
