/*
 * Builds the settings page: the constructor slides the buttons in, ties them to their handlers and
 * ends in Show, which writes the language name. The sound switch lives in MyData and the button is
 * only a view of it. The language and access windows are owned here, and the language window calls
 * Show again after it closes. Share, privacy and contact need no window and go through the
 * platform bridge.
 */
#include "ui/setting_wnd.h"

#include <string>

#include "ads/tarn_utils_ads.h"
#include "engine/config.h"
#include "engine/context.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "platform/sdk_utils.h"
#include "progress/my_data.h"
#include "ui/access_wnd.h"
#include "ui/good_wnd.h"
#include "ui/language_wnd.h"
#include "ui/main_wnd.h"
#include "ui/screen_note.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"

SettingWnd* SettingWnd::_inst = nullptr;

namespace {

// Each context starts with no settings page open.
engine::PointerSlot<SettingWnd> instSlot{SettingWnd::_inst};

// The buttons in the order they slide in.
constexpr const char* kButtons[] = {"PrivacyBtn", "SoundBtn",     "LgeBtn",  "AccessBtn",
                                    "RateUsBtn",  "ContactUsBtn", "ShareBtn"};

}  // namespace

SettingWnd::SettingWnd() {
  Init("SettingWnd");
  _inst = this;
  if (Wnd == nullptr) return;
  const float centre = engine::Screen::kDesignWidth / 2.0f;
  float delay = 0.0f;
  for (const char* name : kButtons) {
    gui::GObject* button = Wnd->FindChild(name);
    // A button that is not found adds no delay, so no gap shows: the starts run 0, 0.15, 0.30
    // seconds and so on over the buttons found.
    if (button == nullptr) continue;
    UIUtils::MoveXPanel(button, delay, -640.0f, centre);
    delay += kSlideStep;
  }
  const auto on = [this](const char* name, auto handler) {
    if (gui::GObject* o = Wnd->GetChild(name)) {
      o->onClick.Add([handler](gui::EventContext&) { handler(); });
    }
  };
  on("PrivacyBtn", [] { OnPrivacy(); });
  on("SoundBtn", [this] { OnSound(); });
  on("LgeBtn", [this] { OnLanguage(); });
  on("AccessBtn", [this] { OnAccess(); });
  on("RateUsBtn", [] { GoodWnd::Good(); });
  on("ContactUsBtn", [] { OnContact(); });
  on("ShareBtn", [] { OnShare(); });
  // Has to be looked up before Show, which writes into it.
  if (gui::GComponent* language = Wnd->GetCom("LgeBtn")) _Desc = language->GetTextField("desc");
  ShowSound();
  Show();
}

SettingWnd::~SettingWnd() {
  if (_inst == this) _inst = nullptr;
}

void SettingWnd::Show() {
  UIBase::Show();
  if (_Desc != nullptr) _Desc->SetText(ScreenText("Lge"));
}

void SettingWnd::close(gui::EventContext* context) {
  if (Wnd == nullptr || IsClosing()) return;
  UIBase::close(context);
  // Later, not now: the main screen drops this window when it goes home.
  if (context != nullptr) {
    // The lambda captures nothing, since this window may be gone by then, and it tests the page
    // index again in case the main screen has moved on.
    gui::Timers::CallLater(0.0f, [] {
      if (MainWnd::inst != nullptr && MainWnd::inst->_PageModelIndex == 3) MainWnd::inst->OnHome();
    });
  }
}

void SettingWnd::ShowSound() {
  // The button shows the reverse of MyData's flag: isSound false gives a selected button.
  gui::GButton* button = Wnd != nullptr ? Wnd->GetButton("SoundBtn") : nullptr;
  // Selected while sound is on.
  if (button != nullptr && MyData::inst != nullptr) button->SetSelected(!MyData::inst->isSound);
}

void SettingWnd::OnSound() {
  if (MyData::inst == nullptr) return;
  MyData::inst->SetSound(!MyData::inst->isSound);
  ShowSound();
}

void SettingWnd::OnLanguage() {
  auto language = std::make_unique<LanguageWnd>();
  // The token is tested before Show, as the callback may run after this page is destroyed.
  language->afterClose = [this, life = LifeToken()] {
    if (!life.expired()) Show();
  };
  languageWnd_ = std::move(language);
}

void SettingWnd::OnAccess() {
  // A window still open is kept, so a second tap does not rebuild it; a closed one is replaced.
  if (accessWnd_ == nullptr || !accessWnd_->IsOpen()) accessWnd_ = std::make_unique<AccessWnd>();
}

void SettingWnd::OnShare() {
  if (ISDKUtils* bridge = SDKUtils::inst()) {
    bridge->Clipboard(ScreenText("Share"), ScreenText("shareContent"));
  }
  ScreenNote::Tell(ScreenText("ShareCopied"));
}

// Tries the consent form first, and a true answer ends the matter. Otherwise an empty page address
// gives a log line and a note, and only a configured one reaches the bridge.
void SettingWnd::OnPrivacy() {
  // With adverts, the entry is where the player changes the consent; the form's details lead
  // to the privacy page.
  if (TarnUtilsAds::ChangeConsent()) return;
  const std::string page = engine::Config::inst().PrivacyPage();
  if (page.empty()) {
    engine::Log::Warning("settings: no privacy page is configured");
    ScreenNote::Tell(ScreenText("NoPrivacyPage"));
    return;
  }
  if (ISDKUtils* bridge = SDKUtils::inst()) bridge->JumpAppStoreUrl(page);
}

void SettingWnd::OnContact() {
  const std::string address = engine::Config::inst().SupportMail();
  // Checked before the body is built: without an address there is nobody to write to, and the
  // player is told so.
  if (address.empty()) {
    engine::Log::Warning("settings: no support address is configured");
    ScreenNote::Tell(ScreenText("NoSupportMail"));
    return;
  }
  // Room to write, then a line the player is asked to leave as it is, with the game's name.
  const std::string body = "\n\n\n\n\n" + std::string(51, '-') + "\n" +
                           engine::Config::inst().GetString("product_name", "Ninefold") + "\n" +
                           ScreenText("email");
  if (ISDKUtils* bridge = SDKUtils::inst()) {
    bridge->SendEmail(address, ScreenText("feedback"), body, ScreenText("EmailError"));
  }
}
