/*
 * Binds each access switch to its stored option and carries the stored options into the interface.
 * A click flips one option in AccessSettings, then ShowSwitches sets the buttons again from the
 * settings. Apply reads the same settings to set the text scale and to install or remove the sound
 * listener that shows captions.
 */
#include "ui/access_wnd.h"

#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/widgets.h"
#include "ui/screen_note.h"
#include "ui_framework/screen_links.h"

AccessWnd::AccessWnd() {
  Init("AccessWnd");
  if (Wnd == nullptr) return;
  for (int i = 0; i < AccessSettings::kCount; ++i) {
    gui::GObject* button = Wnd->GetChild(kButtons[i]);
    if (button == nullptr) continue;
    button->onClick.Add([this, i](gui::EventContext&) {
      const auto option = static_cast<AccessOption>(i);
      AccessSettings::Set(option, !AccessSettings::Get().On(option));
      // Reading the state back from the settings keeps the buttons equal to what is stored,
      // whatever the click did to the button itself.
      ShowSwitches();
    });
  }
  ShowSwitches();
}

void AccessWnd::ShowSwitches() {
  if (Wnd == nullptr) return;
  const AccessSettings& settings = AccessSettings::Get();
  for (int i = 0; i < AccessSettings::kCount; ++i) {
    if (gui::GButton* button = Wnd->GetButton(kButtons[i])) {
      button->SetSelected(settings.On(static_cast<AccessOption>(i)));
    }
  }
}

namespace accessibility {

std::string_view CaptionFor(std::string_view sound) {
  struct Caption {
    std::string_view sound;
    std::string_view key;
  };
  static constexpr Caption kCaptions[] = {
      {"Sound/tq_lose", "CaptionLoss"},
      {"Sound/tq_win", "CaptionWin"},
      {"Sound/line_dingding", "CaptionCoins"},
      {"Sound/els_daojis1", "CaptionCountdown"},
  };
  for (const Caption& c : kCaptions) {
    if (c.sound == sound) return c.key;
  }
  // Apply takes the empty key as "no caption" and shows no note.
  return {};
}

void Apply() {
  const AccessSettings& settings = AccessSettings::Get();
  gui::GTextField::SetTextScale(settings.largeText() ? AccessSettings::kLargeTextScale : 1.0f);
  if (settings.captions()) {
    gui::GRoot::inst().SetSoundListener([](std::string_view sound) {
      const std::string_view key = CaptionFor(sound);
      if (!key.empty()) ScreenNote::Tell(ScreenText(key));
    });
  } else {
    // Without this, a listener installed earlier would go on showing captions after the option is
    // turned off.
    gui::GRoot::inst().SetSoundListener(nullptr);
  }
}

}  // namespace accessibility
