/*
 * Keeps the player's answer about personalised adverts in the settings store and runs the dialog
 * that asks for it. Request and Change both end in Open, which only sets state; Draw and OnTouch
 * then work from that state and from the same button rectangles. Choose is the one way out of the
 * dialog: it stores the status, closes the dialog and hands the status to the waiting callback.
 */
#include "services/consent_form.h"

#include "engine/canvas.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/text_layout.h"

namespace services {
namespace {

using engine::Color;
constexpr Color kCard = Color::Hex(0xF7F4EC);
constexpr Color kInk = Color::Hex(0x1E2333);
constexpr Color kAccent = Color::Hex(0x2F6FE4);

}  // namespace

ConsentForm::ConsentForm(engine::SettingsStore& store,
                         std::function<void(const std::string&)> openAddress)
    : store_(store), openAddress_(std::move(openAddress)) {}

// Defined here because the header only forward-declares TextLayout, and destroying the cached
// layouts needs the complete type.
ConsentForm::~ConsentForm() = default;

// With a valid stored answer the callback runs before this returns, and a dialog that is already
// open keeps its own callback. Any other stored text counts as no answer and opens the dialog.
void ConsentForm::Request(const std::string& privacyPage, Answer answer) {
  const std::string stored = store_.GetString(kStoreKey);
  if (stored == kPersonalized || stored == kNonPersonalized) {
    if (answer) answer(stored);
    return;
  }
  // Choose leaves current_ as it was, so without this a status from an earlier Change would show
  // as the "Now:" line.
  current_.clear();
  Open(privacyPage, std::move(answer));
}

void ConsentForm::Change(const std::string& privacyPage, Answer answer) {
  const std::string stored = store_.GetString(kStoreKey);
  current_ = stored == kPersonalized || stored == kNonPersonalized ? stored : std::string();
  Open(privacyPage, std::move(answer));
}

// On a dialog that is already open this returns to the first view and replaces the waiting
// callback without calling it; only a fresh opening is logged.
void ConsentForm::Open(const std::string& privacyPage, Answer answer) {
  privacyPage_ = privacyPage;
  answer_ = std::move(answer);
  if (!open_) engine::Log::Info("consent: asking the player");
  open_ = true;
  details_ = false;
}

void ConsentForm::Choose(const char* status) {
  if (!open_) return;
  store_.SetString(kStoreKey, status);
  open_ = false;
  details_ = false;
  engine::Log::Info(std::string("consent: ") + status);
  // The callback is taken out and the dialog closed before the call, so the callback may itself
  // call Request or Change without its new answer being cleared here.
  Answer answer = std::move(answer_);
  answer_ = nullptr;
  if (answer) answer(status);
}

bool ConsentForm::HasPrivacyPage() const {
  return privacyPage_.starts_with("https://") || privacyPage_.starts_with("http://");
}

void ConsentForm::OpenPrivacyPage() {
  if (!HasPrivacyPage()) {
    engine::Log::Warning("consent: no privacy page configured");
    return;
  }
  if (openAddress_) openAddress_(privacyPage_);
}

bool ConsentForm::OnTouch(const engine::Touch& touch) {
  if (!open_) return false;
  if (touch.phase != engine::TouchPhase::Ended) return true;
  const float x = touch.position.x;
  const float y = touch.position.y;
  // The view is tested first because kOpenPage and kAccept are the same rectangle: a tap at (300,
  // 700) opens the page here but accepts on the first view.
  if (details_) {
    if (HasPrivacyPage() && kOpenPage.Contains(x, y)) OpenPrivacyPage();
    if (kBack.Contains(x, y)) details_ = false;
  } else if (kAccept.Contains(x, y)) {
    Accept();
  } else if (kDecline.Contains(x, y)) {
    Decline();
  } else if (kDetails.Contains(x, y)) {
    details_ = true;
  }
  return true;
}

// Each slot keeps one layout, created on first use. Slots 2 and 3 serve different buttons in the
// two views, so size, weight and text are set again on every call.
engine::TextLayout& ConsentForm::Text(int slot, const std::string& text, float size, bool bold) {
  auto& layout = texts_[slot];
  if (!layout) layout = std::make_unique<engine::TextLayout>();
  layout->SetFontSize(size);
  layout->SetBold(bold);
  layout->SetWidth(440);
  layout->SetWrap(true);
  layout->SetAlign(engine::TextAlign::Center);
  layout->SetText(text);
  return *layout;
}

void ConsentForm::Draw(engine::Canvas& canvas) {
  // Reaches 2000 units past each side of the 640 x 1136 layout (-2000 + 4640 = 2640), so the
  // dimming also covers what lies around it.
  canvas.FillRect(-2000, -2000, 4640, 5136, Color::Black().WithAlpha(0.6f));
  canvas.FillRoundedRect(60, 300, 520, 640, 24, kCard);
  auto button = [&](const Button& b, int slot, const std::string& label, bool primary) {
    canvas.FillRoundedRect(b.x, b.y, b.w, b.h, 16, primary ? kAccent : Color::Hex(0xE2DED2));
    engine::TextLayout& t = Text(slot, label, 28, true);
    canvas.DrawText(t, b.x, b.y + (b.h - t.Size().height) * 0.5f, primary ? Color::White() : kInk);
  };
  canvas.DrawText(Text(0, "Your privacy", 38, true), 100, 340, kInk);
  if (!details_ && !current_.empty()) {
    canvas.DrawText(Text(8,
                         current_ == kPersonalized ? "Now: adverts may be personalised"
                                                   : "Now: adverts are not personalised",
                         22, true),
                    100, 600, kAccent);
  }
  if (!details_) {
    canvas.DrawText(Text(1,
                         "Ninefold is free and shows adverts. May our advertising partners use "
                         "data about your device to choose adverts that suit you? You can play "
                         "either way.",
                         24, false),
                    100, 420, kInk);
    button(kAccept, 2, "Accept", true);
    button(kDecline, 3, "Decline", false);
    engine::TextLayout& more = Text(4, "Details", 24, false);
    canvas.DrawText(more, kDetails.x, kDetails.y + 10, kAccent);
  } else if (HasPrivacyPage()) {
    canvas.DrawText(
        Text(5, "How adverts use your data is explained in our privacy policy:", 24, false), 100,
        420, kInk);
    canvas.DrawText(Text(6, privacyPage_, 22, true), 100, 540, kAccent);
    button(kOpenPage, 2, "Open privacy page", true);
    button(kBack, 3, "Back", false);
  } else {
    // No page to open: say what the choice means here instead of offering a dead button.
    canvas.DrawText(Text(7,
                         "This copy of Ninefold names no privacy page. If you accept, the "
                         "advertising partners may use data about your device to choose adverts; "
                         "if you decline, they show adverts without it.",
                         24, false),
                    100, 420, kInk);
    button(kBack, 3, "Back", false);
  }
}

}  // namespace services
