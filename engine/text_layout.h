#pragma once
// A laid-out piece of text (pango), created once and reused: setting the same text, size or
// width again costs nothing, so a label that rarely changes is cheap to draw every frame.
// Fonts come from the pinned family list kFontFamilies so that every machine picks the same faces.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Family list used for every text of the game.
inline constexpr const char* kFontFamilies = "DejaVu Sans, WenQuanYi Micro Hei";

enum class TextAlign {
  Left,    // left edge, whatever the reading direction
  Center,  // centred in the layout width
  Right,   // right edge, whatever the reading direction
  Start,   // left for left-to-right text, right for right-to-left text (Arabic)
};

struct TextSize {
  float width = 0.0f;
  float height = 0.0f;
};

struct TextPicture;

class TextLayout {
 public:
  TextLayout();
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // Plain text (UTF-8). Invalid UTF-8 is replaced, never rejected.
  void SetText(std::string_view utf8);
  // Pango markup (<b>, <span foreground=..>, <span size=..>); falls back to the plain text when
  // the markup does not parse.
  void SetMarkup(std::string_view markup);
  const std::string& Text() const { return text_; }
  // Whether the last markup set parsed (true for plain text).
  bool MarkupOk() const { return !markup_ || markupOk_; }

  // Font size in pixels of the canvas user space (interface units); > 0.
  void SetFontSize(float px);
  float FontSize() const { return fontSize_; }
  void SetBold(bool bold);
  // Wrap and alignment width in user units; <= 0 means one line of natural width.
  void SetWidth(float width);
  void SetAlign(TextAlign align);
  TextAlign Align() const { return align_; }
  // Extra space between lines in user units.
  void SetLineSpacing(float spacing);
  // Whether long text wraps at the width (true) or is ellipsised at the end (false).
  void SetWrap(bool wrap);
  // Height limit of wrapped text in user units (<= 0: none); lines beyond it are cut and the
  // last one kept is ellipsised.
  void SetMaxHeight(float height);

  // Logical size of the laid-out text in user units.
  TextSize Size() const;
  // Glyphs that no font of the family list could draw (0 when everything renders).
  int UnknownGlyphs() const;
  // Whether the first paragraph reads right to left.
  bool IsRightToLeft() const;
  // Whether some of the text was left out behind an ellipsis.
  bool IsEllipsized() const;
  // Whether a line was wrapped inside a word (where no line break may fall) to fit the width.
  bool BreaksInsideWords() const;

  // The underlying PangoLayout, for the canvas only.
  void* NativeLayout() const;
  // The canvas's cached picture of this text (engine only).
  TextPicture& Picture() const { return *picture_; }

 private:
  void ApplyAlign();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<TextPicture> picture_;
  std::string text_;
  bool markup_ = false;
  bool markupOk_ = true;
  float fontSize_ = 24.0f;
  bool bold_ = false;
  float width_ = 0.0f;
  TextAlign align_ = TextAlign::Left;
  float lineSpacing_ = 0.0f;
  bool wrap_ = true;
  float maxHeight_ = 0.0f;
};

}  // namespace engine
