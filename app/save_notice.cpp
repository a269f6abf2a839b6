/*
 * Warns with a band across the top of the picture when the settings store is not saving. Update
 * starts the countdown at most once per SaveNotice, since told_ is not cleared here, and Draw
 * paints while the notice is showing.
 */
#include "app/save_notice.h"

#include <memory>

#include "engine/canvas.h"
#include "engine/screen.h"
#include "engine/settings_store.h"
#include "engine/text_layout.h"

namespace {

constexpr engine::Color kBand = engine::Color::Hex(0x8c1c13, 0.94f);
constexpr engine::Color kTextColor = engine::Color::Hex(0xffffff);
constexpr float kBandTop = 24.0f;
constexpr float kBandHeight = 96.0f;
constexpr float kMargin = 24.0f;

}  // namespace

void SaveNotice::Update(const engine::SettingsStore& store, int frameMs) {
  if (!told_ && !store.Saving()) {
    // Returning here keeps this frame's time from shortening the notice.
    told_ = true;
    leftMs_ = kShowMs;
    return;
  }
  // Negative frame times count as 0. The rest may pass zero: 10 ms left minus 16 gives -6, and
  // then it stays.
  if (leftMs_ > 0) leftMs_ -= frameMs > 0 ? frameMs : 0;
}

void SaveNotice::Draw(engine::Canvas& canvas, const engine::Screen& screen) const {
  if (!Showing()) return;
  static const std::unique_ptr<engine::TextLayout> layout = [] {
    auto text = std::make_unique<engine::TextLayout>();
    text->SetFontSize(26.0f);
    text->SetBold(true);
    // The 16 is 8 units of padding on either side, matching the 8 added when the text is drawn.
    text->SetWidth(engine::Screen::kDesignWidth - 2 * kMargin - 16.0f);
    text->SetAlign(engine::TextAlign::Center);
    text->SetText(kText);
    return text;
  }();
  canvas.Save();
  const engine::Vector2 offset = screen.DesignOffset();
  const float s = screen.ContentScale();
  canvas.Translate(offset.x, offset.y);
  canvas.Scale(s, s);
  const float width = engine::Screen::kDesignWidth - 2 * kMargin;
  canvas.FillRoundedRect(kMargin, kBandTop, width, kBandHeight, 14.0f, kBand);
  const engine::TextSize size = layout->Size();
  canvas.DrawText(*layout, kMargin + 8.0f, kBandTop + (kBandHeight - size.height) / 2, kTextColor);
  canvas.Restore();
}
