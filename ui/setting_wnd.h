#pragma once
// The settings page of the main screen ("SettingWnd"): privacy page, sound switch, language,
// the settings for access (with the keys), rating, contact and share. The buttons slide in one
// after another when it opens.
#include "ui_framework/ui_base.h"

namespace gui {
class GTextField;
}

class SettingWnd : public UIBase {
 public:
  // The settings window made last (null once it is gone).
  static SettingWnd* _inst;
  // Seconds each button takes to slide in, and the delay between two buttons.
  static constexpr float kSlideTime = 0.4f;
  static constexpr float kSlideStep = 0.15f;

  SettingWnd();
  ~SettingWnd() override;

  // The window again, with the current language's name on the language button.
  void Show() override;
  // Closed by the player (its dimmed area or the back key): the main screen goes back to its
  // home page. Closed by the main screen (another tab): nothing more.
  void close(gui::EventContext* context) override;

  // Copies the share text to the clipboard through the bridge (which counts the share for the
  // tasks and reports it) and tells the player it was copied.
  static void OnShare();
  // With adverts on: the consent form, to change the choice (its details open the
  // privacy-policy page). Otherwise the privacy-policy page (a setting) in the browser.
  static void OnPrivacy();
  // A mail to the support address (a setting) in the user's mail application.
  static void OnContact();

  // The language window opened from here, or null.
  UIBase* Language() const { return languageWnd_.get(); }

  // The language button's text showing the current language's own name.
  gui::GTextField* _Desc = nullptr;

 private:
  void OnSound();
  void OnLanguage();
  void OnAccess();
  void ShowSound();

  std::unique_ptr<UIBase> languageWnd_;
  std::unique_ptr<UIBase> accessWnd_;
};
