// The desktop native layer: the opener gets one argument vector (no shell, outside text as a
// single argument), answers come back by method name only when delivered, the badge is the
// window title's count, and the consent form asks once and then answers with what it stored.
#include "services/native_layer.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/settings_store.h"
#include "services/consent_form.h"

namespace {

// Stands in for the desktop: each hook writes down what it was given instead of starting a program
// or touching the real window and clipboard. The hooks point back at this object, so the tests
// declare it before the layer, which makes it the last to be destroyed.
struct Recorder {
  std::vector<std::vector<std::string>> spawned;
  std::vector<std::string> titles;
  std::string clipboard;

  services::DesktopHooks Hooks() {
    services::DesktopHooks hooks;
    hooks.spawn = [this](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return true;
    };
    hooks.setTitle = [this](const std::string& t) { titles.push_back(t); };
    hooks.setClipboard = [this](std::string_view text) {
      clipboard = std::string(text);
      return true;
    };
    return hooks;
  }
};

}  // namespace

TEST(NativeLayer, MailAndStorePageOpenWithOneArgumentAndNothingElseFromOutside) {
  Recorder rec;
  services::NativeSettings settings;
  settings.storePage = "https://store.example/ninefold";
  services::NativeLayer native(settings, rec.Hooks());

  native.SendEmail("help@ninefold.example", "Hi; rm -rf ~ `x`", "a b&c=d\n$(id)", "no mail app");
  native.JumpAppStore();
  native.JumpAppStoreURL("file:///etc/passwd");  // not a web address: refused
  native.SendEmail("x@y.z?cc=evil@example.com", "s", "b", "no mail app");  // refused
  // Four calls, two launches. This has to hold before the entries are read by index below.
  ASSERT_EQ(rec.spawned.size(), 2u);
  // Everything from outside is percent-encoded into the one mailto argument: '@' becomes %40, ';'
  // becomes %3B, a space %20 rather than '+', and the line break %0A. Only the separators the
  // layer adds itself, '?', '&' and '=', stay bare.
  EXPECT_EQ(rec.spawned[0],
            (std::vector<std::string>{"xdg-open",
                                      "mailto:help%40ninefold.example?subject=Hi%3B%20rm%20-rf%"
                                      "20~%20%60x%60&body=a%20b%26c%3Dd%0A%24%28id%29"}));
  EXPECT_EQ(rec.spawned[1],
            (std::vector<std::string>{"xdg-open", "https://store.example/ninefold"}));

  native.copyTextToClipboard("Share", "Play Ninefold!");
  EXPECT_EQ(rec.clipboard, "Play Ninefold!");
}

TEST(NativeLayer, AnswersArriveByMethodNameWhenDeliveredAndTheBadgeIsTheTitlesCount) {
  Recorder rec;
  services::NativeSettings settings;
  settings.notchHeight = 88;
  settings.platformVersion = 30;
  services::NativeLayer native(settings, rec.Hooks());
  std::vector<std::string> calls;
  // Writes each answer as method(argument), so one string comparison checks name, value and order.
  native.SetReceiver("main", [&](std::string_view method, const std::string& arg) {
    calls.push_back(std::string(method) + "(" + arg + ")");
  });
  native.GetHeight("main");
  native.GetAndroidVersion("main");
  // No receiver has this name, so its answer is dropped at delivery and does not disturb the two
  // others.
  native.GetHeight("nobody");
  EXPECT_TRUE(calls.empty());  // nothing inside the call
  native.Deliver();
  EXPECT_EQ(calls, (std::vector<std::string>{"GetFitHeight(0|0|88)", "ResultOsVersion(30)"}));

  native.SetBadger(3, "t", "x");
  native.SetBadger(0, "t", "x");
  // A count of 0 gives the plain title back, not "Ninefold (0)".
  EXPECT_EQ(rec.titles, (std::vector<std::string>{"Ninefold (3)", "Ninefold"}));

  native.SetBrightness(0.4f);
  EXPECT_TRUE(native.Visible());  // the window is dimmed
  // A negative brightness takes the dimming away; it is not treated as a darker level.
  native.SetBrightness(-1.0f);
  EXPECT_FALSE(native.Visible());
}

TEST(ConsentForm, AsksOnceStoresTheAnswerAndThenAnswersAtOnce) {
  auto store = engine::SettingsStore::InMemory();
  std::vector<std::string> opened;
  std::vector<std::string> answers;
  {
    // This form lives in its own block and is gone before the second one is made, so the store is
    // all that carries the answer over.
    services::ConsentForm form(*store, [&](const std::string& a) { opened.push_back(a); });
    form.Request("https://ninefold.example/privacy",
                 [&](const std::string& a) { answers.push_back(a); });
    EXPECT_TRUE(form.Open());
    EXPECT_TRUE(answers.empty());
    // Details, the privacy page, back, then accept, all by touches on the buttons.
    auto tap = [&](services::ConsentForm::Button b) {
      // Presses and lifts at the middle of the button, with the same touch id and point, which
      // makes a complete tap.
      const engine::Vector2 at{b.x + b.w / 2, b.y + b.h / 2};
      form.OnTouch({0, engine::TouchPhase::Began, at});
      form.OnTouch({0, engine::TouchPhase::Ended, at});
    };
    tap(services::ConsentForm::kDetails);
    EXPECT_TRUE(form.DetailsShown());
    tap(services::ConsentForm::kOpenPage);
    // Accept is tapped from the first page, so the details have to be left before it.
    tap(services::ConsentForm::kBack);
    tap(services::ConsentForm::kAccept);
    EXPECT_FALSE(form.Open());
  }
  // The page was opened once, with the address given to Request, and opening it did not count as
  // an answer.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://ninefold.example/privacy"}));
  EXPECT_EQ(answers, (std::vector<std::string>{"PERSONALIZED"}));
  // The next start: the stored answer at once, no dialog.
  services::ConsentForm next(*store, nullptr);
  next.Request("https://ninefold.example/privacy",
               [&](const std::string& a) { answers.push_back(a); });
  EXPECT_FALSE(next.Open());
  EXPECT_EQ(answers.back(), "PERSONALIZED");
}

// Pages change under the finger: a second tap on Back or Details must never be a choice; and
// a choice given earlier can be changed, the form saying what it is now.
TEST(ConsentForm, OnlyAChoiceIsStoredAndItCanBeChangedLater) {
  auto store = engine::SettingsStore::InMemory();
  std::vector<std::string> answers;
  services::ConsentForm form(*store, nullptr);
  auto answer = [&](const std::string& a) { answers.push_back(a); };
  auto tap = [&](services::ConsentForm::Button b) {
    const engine::Vector2 at{b.x + b.w / 2, b.y + b.h / 2};
    form.OnTouch({0, engine::TouchPhase::Began, at});
    form.OnTouch({0, engine::TouchPhase::Ended, at});
  };
  form.Request("https://ninefold.example/privacy", answer);
  tap(services::ConsentForm::kDetails);
  ASSERT_TRUE(form.DetailsShown());
  tap(services::ConsentForm::kBack);
  tap(services::ConsentForm::kBack);  // a double tap on Back
  tap(services::ConsentForm::kDetails);
  tap(services::ConsentForm::kDetails);  // and on Details
  EXPECT_TRUE(form.Open());
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(store->GetString(services::ConsentForm::kStoreKey), "");
  if (form.DetailsShown()) tap(services::ConsentForm::kBack);
  tap(services::ConsentForm::kAccept);
  EXPECT_EQ(answers, std::vector<std::string>{"PERSONALIZED"});

  // Later, from the settings: the form again although a choice is stored.
  form.Change("https://ninefold.example/privacy", answer);
  ASSERT_TRUE(form.Open());
  auto canvas = engine::Canvas::Create(640, 1136);
  form.Draw(*canvas);  // draws the current choice
  tap(services::ConsentForm::kDecline);
  EXPECT_FALSE(form.Open());
  EXPECT_EQ(answers, (std::vector<std::string>{"PERSONALIZED", "NON_PERSONALIZED"}));
  EXPECT_EQ(store->GetString(services::ConsentForm::kStoreKey), "NON_PERSONALIZED");
}

TEST(ConsentForm, DetailsOfferThePrivacyPageButtonOnlyWhenThereIsAPageToOpen) {
  struct Case {
    const char* page;
    bool button;
  };
  // Having some address is not enough: the file: one is refused just as the native layer refuses
  // it, and its button is not offered.
  const Case cases[] = {
      {"https://ninefold.example/privacy", true},
      {"", false},
      {"file:///etc/passwd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    auto store = engine::SettingsStore::InMemory();
    int opened = 0;
    services::ConsentForm form(*store, [&](const std::string&) { ++opened; });
    form.Request(c.page, nullptr);
    form.ShowDetails(true);
    // The canvas has the design size, so the button's design coordinates can be used directly as
    // pixel coordinates.
    auto canvas = engine::Canvas::Create(640, 1136);
    form.Draw(*canvas);
    // A point inside the button's face, left of its label.
    const services::ConsentForm::Button b = services::ConsentForm::kOpenPage;
    // Twelve units in from the left edge and at half height, where the face colour is not covered
    // by text.
    const engine::Vector2 at{b.x + 12, b.y + b.h / 2};
    const std::uint32_t pixel = canvas->PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
    // Compares two truths: the face colour must be there when a button is expected and absent when
    // not. A failure prints the pixel in hex.
    EXPECT_EQ(pixel == 0xFF2F6FE4u, c.button) << std::hex << pixel;
    // The same point is tapped in every case, so a button that is not drawn must not react either.
    form.OnTouch({0, engine::TouchPhase::Began, at});
    form.OnTouch({0, engine::TouchPhase::Ended, at});
    EXPECT_EQ(opened, c.button ? 1 : 0);
    EXPECT_TRUE(form.Open());
  }
}
