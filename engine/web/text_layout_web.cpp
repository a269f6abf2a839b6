// Text of the browser build: the page lays it out with the canvas's own text measurement
// (which shapes every script the browser has fonts for) and draws it with fillText. A layout
// is made again only when its text or one of its settings changed.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "engine/text_layout.h"
#include "engine/text_picture.h"
#include "engine/web/web_text.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, JsNewLayout, (), { return NF.newLayout(); });
EM_JS(void, JsFreeLayout, (int id), { NF.freeLayout(id); });
EM_JS(int, JsLayout, (int id, const char* text, int markup, float size, int bold, float width,
                      int wrap, float maxHeight, float spacing, float* out), {
  return NF.layout(id, UTF8ToString(text), markup, size, bold, width, wrap, maxHeight, spacing, out);
});
EM_JS(void, JsDrawLayout, (int canvas, int id, int align, float x, float y, float r, float g,
                           float b, float a, float outline, float or_, float og, float ob,
                           float oa), {
  NF.drawLayout(canvas, id, align, x, y, NF.css(r, g, b, a),
                outline > 0 ? NF.css(or_, og, ob, oa) : null, outline);
});
// clang-format on

constexpr int kMarkupOk = 1;
constexpr int kRightToLeft = 2;
constexpr int kEllipsized = 4;
constexpr int kBrokeInWord = 8;

// Replaces bytes that are not UTF-8 by U+FFFD.
std::string ValidUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const auto c = static_cast<unsigned char>(in[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len > 0 && i + len <= in.size();
    for (int k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(in[i + k]) >> 6) == 2;
    if (ok && c != 0) {
      out.append(in.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

}  // namespace

struct TextLayout::Impl {
  int id = 0;
  bool stale = true;
  int flags = kMarkupOk;
  float size[2] = {0, 0};
};

// The browser draws outlined text itself: the picture stays empty.
TextPicture::~TextPicture() = default;

TextLayout::TextLayout()
    : impl_(std::make_unique<Impl>()), picture_(std::make_unique<TextPicture>()) {
  impl_->id = JsNewLayout();
}

TextLayout::~TextLayout() {
  JsFreeLayout(impl_->id);
}

void TextLayout::SetText(std::string_view utf8) {
  if (!markup_ && text_ == utf8) return;
  text_.assign(utf8);
  markup_ = false;
  impl_->stale = true;
}

void TextLayout::SetMarkup(std::string_view markup) {
  if (markup_ && text_ == markup) return;
  text_.assign(markup);
  markup_ = true;
  impl_->stale = true;
  // Markup is checked at once: MarkupOk answers without a layout.
  const TextSize unused = Size();
  (void)unused;
  markupOk_ = (impl_->flags & kMarkupOk) != 0;
}

void TextLayout::SetFontSize(float px) {
  if (!(px > 0.0f) || px == fontSize_) return;
  fontSize_ = px;
  impl_->stale = true;
}

void TextLayout::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  impl_->stale = true;
}

void TextLayout::SetWidth(float width) {
  if (width == width_) return;
  width_ = width;
  impl_->stale = true;
}

void TextLayout::SetWrap(bool wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  impl_->stale = true;
}

void TextLayout::SetMaxHeight(float height) {
  if (height == maxHeight_) return;
  maxHeight_ = height;
  impl_->stale = true;
}

void TextLayout::SetAlign(TextAlign align) {
  align_ = align;  // applied when drawn
}

void TextLayout::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  impl_->stale = true;
}

void TextLayout::ApplyAlign() {}

TextSize TextLayout::Size() const {
  if (impl_->stale) {
    const std::string text = ValidUtf8(text_);
    impl_->flags = JsLayout(impl_->id, text.c_str(), markup_ ? 1 : 0, fontSize_, bold_ ? 1 : 0,
                            width_, wrap_ ? 1 : 0, maxHeight_, lineSpacing_, impl_->size);
    impl_->stale = false;
  }
  return {impl_->size[0], impl_->size[1]};
}

int TextLayout::UnknownGlyphs() const {
  return 0;  // the browser falls back through its own fonts
}

bool TextLayout::IsRightToLeft() const {
  Size();
  return (impl_->flags & kRightToLeft) != 0;
}

bool TextLayout::IsEllipsized() const {
  Size();
  return (impl_->flags & kEllipsized) != 0;
}

bool TextLayout::BreaksInsideWords() const {
  Size();
  return (impl_->flags & kBrokeInWord) != 0;
}

void* TextLayout::NativeLayout() const {
  // The page's handle of the layout, for the canvas.
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(impl_->id));
}

namespace web {

void DrawLayout(int canvas, const TextLayout& layout, float x, float y, Color fill,
                float outlineWidth, Color outline) {
  layout.Size();  // lays it out when stale
  int align = 0;
  switch (layout.Align()) {
    case TextAlign::Left:
      align = 0;
      break;
    case TextAlign::Center:
      align = 1;
      break;
    case TextAlign::Right:
      align = 2;
      break;
    case TextAlign::Start:
      align = 3;
      break;
  }
  JsDrawLayout(canvas, static_cast<int>(reinterpret_cast<std::intptr_t>(layout.NativeLayout())),
               align, x, y, fill.r, fill.g, fill.b, fill.a, outlineWidth, outline.r, outline.g,
               outline.b, outline.a);
}

}  // namespace web
}  // namespace engine
