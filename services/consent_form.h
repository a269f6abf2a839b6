#pragma once
// The consent form: on the first start a dialog asks whether adverts may be personalised
// (accept, decline, or details with the address of the privacy page); the answer is stored,
// and later requests answer with it at once without asking again. The player can change it
// later (the settings' privacy entry): the same dialog, saying what the choice is now.
#include <functional>
#include <memory>
#include <string>

#include "services/overlay.h"

namespace engine {
class SettingsStore;
class TextLayout;
}  // namespace engine

namespace services {

class ConsentForm final : public Overlay {
 public:
  using Answer = std::function<void(const std::string& status)>;
  static constexpr const char* kPersonalized = "PERSONALIZED";
  static constexpr const char* kNonPersonalized = "NON_PERSONALIZED";
  // The settings key of the stored answer.
  static constexpr const char* kStoreKey = "ConsentStatus";

  // `openAddress` opens the privacy page (the desktop's browser); may be empty.
  ConsentForm(engine::SettingsStore& store, std::function<void(const std::string&)> openAddress);
  ~ConsentForm() override;

  // Answers with the stored status, or shows the dialog and answers when the player chooses.
  // A request while the dialog is open replaces the earlier answer callback.
  void Request(const std::string& privacyPage, Answer answer);
  // Shows the dialog whatever is stored, so that the player can choose again; `answer` gets
  // the new choice.
  void Change(const std::string& privacyPage, Answer answer);

  // The dialog's buttons, for the player's touches and for tests.
  void Accept() { Choose(kPersonalized); }
  void Decline() { Choose(kNonPersonalized); }
  void ShowDetails(bool on) { details_ = on; }
  void OpenPrivacyPage();
  // Whether a privacy page can be opened: a web address was given. Without one the details
  // say so and offer no button for it.
  bool HasPrivacyPage() const;
  bool Open() const { return open_; }
  bool DetailsShown() const { return details_; }

  struct Button {
    float x, y, w, h;
    bool Contains(float px, float py) const {
      return px >= x && py >= y && px < x + w && py < y + h;
    }
  };
  static constexpr Button kAccept{100, 660, 440, 80};
  static constexpr Button kDecline{100, 760, 440, 70};
  static constexpr Button kDetails{100, 845, 440, 50};
  static constexpr Button kOpenPage{100, 660, 440, 80};
  // Below Accept and Decline: a second tap on Back lands on Details, never on a choice.
  static constexpr Button kBack{100, 845, 440, 70};

  // Overlay
  void Draw(engine::Canvas& canvas) override;
  bool OnTouch(const engine::Touch& touch) override;
  bool Blocking() const override { return open_; }
  bool Visible() const override { return open_; }

 private:
  void Choose(const char* status);
  void Open(const std::string& privacyPage, Answer answer);
  engine::TextLayout& Text(int slot, const std::string& text, float size, bool bold);

  engine::SettingsStore& store_;
  std::function<void(const std::string&)> openAddress_;
  Answer answer_;
  std::string privacyPage_;
  bool open_ = false;
  bool details_ = false;
  std::string current_;  // the stored choice when the dialog opened to change it
  std::unique_ptr<engine::TextLayout> texts_[9];
};

}  // namespace services
