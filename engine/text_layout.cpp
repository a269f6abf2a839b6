/*
 * Wraps one PangoLayout per text object, translating sizes in user units into pango's fixed-point
 * units. Most setters compare with the stored value first and leave pango alone when nothing
 * changed. Two settings depend on others and are worked out again: alignment after new text,
 * because it depends on reading direction, and ellipsizing after a new width or height limit.
 * Pango lays out lazily, so the queries at the end trigger the layout when it is stale.
 */
#include "engine/text_layout.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "engine/text_picture.h"

namespace engine {
namespace {

// One font map and context for every layout: fontconfig starts once, and layouts made from the
// same context share its font cache. Hinting is off so that text looks the same at any scale
// and the same drawing gives the same bytes.
PangoContext* SharedContext() {
  // Built on first use and kept for the life of the process; each layout takes its own reference.
  static PangoContext* context = [] {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* ctx = pango_font_map_create_context(map);
    g_object_unref(map);  // the context keeps its map
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(ctx, opts);
    cairo_font_options_destroy(opts);
    // Absolute sizes ignore the resolution, but point sizes in markup use it: 12pt becomes 12 * 96
    // / 72 = 16 units.
    pango_cairo_context_set_resolution(ctx, 96.0);
    pango_context_set_round_glyph_positions(ctx, FALSE);
    return ctx;
  }();
  return context;
}

// Invalid UTF-8 is replaced rather than handed to pango, which would warn on every call.
void SetPlainText(PangoLayout* layout, const std::string& text) {
  // With an explicit length, an embedded NUL byte also counts as invalid and goes to the repair
  // branch.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  } else {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    // The repaired copy is NUL-terminated, hence -1. Pango copies it, so it can be freed right
    // after.
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
  }
}

}  // namespace

struct TextLayout::Impl {
  PangoLayout* layout = nullptr;
  PangoFontDescription* font = nullptr;
};

TextPicture::~TextPicture() {
  if (surface != nullptr) cairo_surface_destroy(static_cast<cairo_surface_t*>(surface));
}

TextLayout::TextLayout()
    : impl_(std::make_unique<Impl>()), picture_(std::make_unique<TextPicture>()) {
  impl_->layout = pango_layout_new(SharedContext());
  impl_->font = pango_font_description_from_string(kFontFamilies);
  // PANGO_SCALE is 1024, so the default 24 px is passed as 24576.
  pango_font_description_set_absolute_size(impl_->font, fontSize_ * PANGO_SCALE);
  pango_layout_set_font_description(impl_->layout, impl_->font);
  pango_layout_set_auto_dir(impl_->layout, TRUE);
}

TextLayout::~TextLayout() {
  if (impl_->font) pango_font_description_free(impl_->font);
  if (impl_->layout) g_object_unref(impl_->layout);
}

void TextLayout::SetText(std::string_view utf8) {
  // The same string last set as markup is not a match, since its tags must now show as characters.
  if (!markup_ && text_ == utf8) return;
  text_.assign(utf8);
  markup_ = false;
  SetPlainText(impl_->layout, text_);
  ApplyAlign();
}

void TextLayout::SetMarkup(std::string_view markup) {
  if (markup_ && text_ == markup) return;
  text_.assign(markup);
  markup_ = true;
  // A trial parse that discards its results, because pango_layout_set_markup only warns on bad
  // markup and reports no failure to the caller.
  markupOk_ = pango_parse_markup(text_.c_str(), static_cast<int>(text_.size()), 0, nullptr, nullptr,
                                 nullptr, nullptr);
  if (!markupOk_) {
    SetPlainText(impl_->layout, text_);
  } else {
    pango_layout_set_markup(impl_->layout, text_.data(), static_cast<int>(text_.size()));
  }
  ApplyAlign();
}

void TextLayout::SetFontSize(float px) {
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(px > 0.0f) || px == fontSize_) return;
  fontSize_ = px;
  pango_font_description_set_absolute_size(impl_->font, px * PANGO_SCALE);
  // The layout holds its own copy of the description, so a change to impl_->font has no effect
  // until it is set again.
  pango_layout_set_font_description(impl_->layout, impl_->font);
}

void TextLayout::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  pango_font_description_set_weight(impl_->font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(impl_->layout, impl_->font);
}

void TextLayout::SetWidth(float width) {
  if (width == width_) return;
  width_ = width;
  // Pango takes -1 as no width; 200.5 becomes 205312.
  pango_layout_set_width(impl_->layout,
                         width > 0.0f ? static_cast<int>(std::lround(width * PANGO_SCALE)) : -1);
  SetWrap(wrap_);
}

void TextLayout::SetWrap(bool wrap) {
  wrap_ = wrap;
  pango_layout_set_wrap(impl_->layout, PANGO_WRAP_WORD_CHAR);
  // Ellipsizing needs a width. With width 200, wrapping on and no height limit, text flows freely;
  // turning wrapping off or setting a height limit makes it cut.
  const bool cut = width_ > 0.0f && (!wrap || maxHeight_ > 0.0f);
  pango_layout_set_ellipsize(impl_->layout, cut ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
}

void TextLayout::SetMaxHeight(float height) {
  if (height == maxHeight_) return;
  maxHeight_ = height;
  pango_layout_set_height(impl_->layout,
                          height > 0.0f ? static_cast<int>(std::lround(height * PANGO_SCALE)) : -1);
  // Pango obeys the height only while ellipsizing is on, so that choice must follow each change of
  // limit.
  SetWrap(wrap_);
}

void TextLayout::SetAlign(TextAlign align) {
  if (align == align_) return;
  align_ = align;
  ApplyAlign();
}

void TextLayout::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  pango_layout_set_spacing(impl_->layout, static_cast<int>(std::lround(spacing * PANGO_SCALE)));
}

void TextLayout::ApplyAlign() {
  // With automatic direction pango mirrors left and right for right-to-left paragraphs;
  // Left and Right are meant on screen, so mirror them back.
  PangoAlignment a = PANGO_ALIGN_LEFT;
  bool rtl = IsRightToLeft();
  switch (align_) {
    case TextAlign::Left:
      // For Arabic text, Left passes ALIGN_RIGHT, which pango mirrors back to the left edge.
      a = rtl ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
      break;
    case TextAlign::Right:
      a = rtl ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
      break;
    case TextAlign::Center:
      a = PANGO_ALIGN_CENTER;
      break;
    case TextAlign::Start:
      // Start passes no correction and lets pango's own mirroring pick the side.
      a = PANGO_ALIGN_LEFT;
      break;
  }
  pango_layout_set_alignment(impl_->layout, a);
}

TextSize TextLayout::Size() const {
  int w = 0, h = 0;
  pango_layout_get_size(impl_->layout, &w, &h);
  return {static_cast<float>(w) / PANGO_SCALE, static_cast<float>(h) / PANGO_SCALE};
}

int TextLayout::UnknownGlyphs() const {
  return pango_layout_get_unknown_glyphs_count(impl_->layout);
}

bool TextLayout::IsRightToLeft() const {
  PangoLayoutLine* line = pango_layout_get_line_readonly(impl_->layout, 0);
  return line != nullptr && line->resolved_dir == PANGO_DIRECTION_RTL;
}

bool TextLayout::IsEllipsized() const {
  return pango_layout_is_ellipsized(impl_->layout) != FALSE;
}

bool TextLayout::BreaksInsideWords() const {
  int count = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(impl_->layout, &count);
  const char* text = pango_layout_get_text(impl_->layout);
  GSList* lines = pango_layout_get_lines_readonly(impl_->layout);
  if (lines == nullptr || text == nullptr) return false;
  for (GSList* l = lines->next; l != nullptr; l = l->next) {
    const auto* line = static_cast<const PangoLayoutLine*>(l->data);
    // start_index counts bytes while the attributes go by character: in "éa bc" the b is byte 4
    // but character 3.
    const glong at = g_utf8_pointer_to_offset(text, text + line->start_index);
    // A line that starts where no break is allowed was split inside a word. The first line is
    // skipped, as nothing precedes it.
    if (at < count && !attrs[at].is_line_break && !attrs[at].is_mandatory_break) return true;
  }
  return false;
}

void* TextLayout::NativeLayout() const {
  // No reference is added, so the pointer is borrowed and lasts only as long as this object unless
  // the caller takes its own.
  return impl_->layout;
}

}  // namespace engine
