/*
 * Builds the games service's windows from package components and fills them with live data. The
 * base class adds a window to the interface root and keeps a plain pointer to it, which is cleared
 * when either side ends first, so the other code checks IsOpen() before it touches a child. A tab
 * choice goes through SelectTab, which clears the old rows and then lists the achievements at once
 * or asks the service for a page that ShowPage receives later. The sign-in panel starts busy, is
 * switched by Answer and is then counted down by Tick.
 */
#include "services/games_screens.h"

#include <cstdio>

#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/transition.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "services/local_games_service.h"

namespace services {

ServiceWindow::ServiceWindow(std::string_view component) {
  if (gui::UIPackage::GetByName(kPackage) == nullptr) gui::UIPackage::AddPackage(kPackage);
  std::unique_ptr<gui::GObject> made = gui::UIPackage::CreateObject(kPackage, component);
  // On failure wnd_ stays null, so IsOpen() is false and the derived constructors return before
  // they look for children.
  if (!made || made->AsCom() == nullptr) {
    gui::UIPackage::ReportMissing(kPackage, "component", component);
    return;
  }
  gui::GRoot& root = gui::GRoot::inst();
  // The root owns the window from here on and may free it on its own, which is why the plain
  // pointer needs the watch set below.
  wnd_ = static_cast<gui::GComponent*>(root.AddChild(std::move(made)));
  // With the pivot also serving as the anchor, the position set next is that of the window's
  // centre.
  wnd_->SetPivot(0.5f, 0.5f, true);
  wnd_->SetXY(root.width() * 0.5f, root.height() * 0.5f);
  gui::WatchFreed(wnd_, &ServiceWindow::OnFreed, this);
}

ServiceWindow::~ServiceWindow() {
  Close();
}

// Unwatches and clears wnd_ before disposing, so OnFreed does not run for this window and code
// reached from Dispose already sees it as closed. A second call does nothing.
void ServiceWindow::Close() {
  if (wnd_ == nullptr) return;
  gui::GComponent* wnd = wnd_;
  gui::UnwatchFreed(wnd, this);
  wnd_ = nullptr;
  wnd->Dispose();
}

// The interface freed the window itself: clearing the pointer keeps a later Close() from disposing
// it again.
void ServiceWindow::OnFreed(void* self) {
  static_cast<ServiceWindow*>(self)->wnd_ = nullptr;
}

// Tries the current language, then English, then shows the key itself. Just the first "{0}" is
// replaced: "No. {0}" with "7" gives "No. 7", and with an empty `arg` the mark is removed.
std::string ServiceWindow::Text(std::string_view key, std::string_view arg) {
  const gui::UIPackage* pkg = gui::UIPackage::GetByName(kPackage);
  std::string text = pkg ? pkg->GetString(key, gui::UIPackage::Language()) : std::string();
  if (text.empty() && pkg) text = pkg->GetString(key, "English");
  if (text.empty()) text.assign(key);
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
  return text;
}

LeaderboardScreen::LeaderboardScreen(LocalGamesService& service, bool achievements)
    : ServiceWindow("LeaderboardWnd"), service_(service) {
  if (!IsOpen()) return;
  gui::GComponent* wnd = Wnd();
  wnd->GetChild("heading")->SetText(Text(achievements ? "Achievements" : "Leaderboards"));
  const auto& boards = service_.Options().boards;
  // Tabs 0 to 2 stand for leaderboards and 3 for the achievements. With two boards, tab 2 is
  // hidden; a fourth board would get no tab.
  for (int i = 0; i <= kAchievementsTab; ++i) {
    gui::GButton* tab = wnd->GetButton("tab" + std::to_string(i));
    if (tab == nullptr) continue;
    const bool used = i == kAchievementsTab || i < static_cast<int>(boards.size());
    tab->SetVisible(used);
    if (!used) continue;
    tab->SetText(Text(i == kAchievementsTab ? "Achievements" : boards[i].titleKey));
    tab->onClick.Add([this, i](gui::EventContext&) { SelectTab(i); });
  }
  auto close = [this](gui::EventContext&) { Close(); };
  wnd->GetButton("close_btn")->onClick.Add(close);
  wnd->GetChild("close_panel")->onClick.Add(close);
  // The condition is (achievements || boards.empty()), so a service without leaderboards opens on
  // the achievements too.
  SelectTab(achievements || boards.empty() ? kAchievementsTab : 0);
}

LeaderboardScreen::~LeaderboardScreen() {
  *alive_ = false;
}

// Ignores a tab that has no board behind it: with two boards, -1 and 2 are refused, while 3 is
// accepted as the achievements.
void LeaderboardScreen::SelectTab(int tab) {
  if (!IsOpen()) return;
  const auto& boards = service_.Options().boards;
  if (tab != kAchievementsTab && (tab < 0 || tab >= static_cast<int>(boards.size()))) return;
  // Set before the request goes out, because ShowPage compares it with the tab the answer was
  // asked for.
  tab_ = tab;
  gui::GComponent* wnd = Wnd();
  wnd->GetController("tab")->SetSelectedIndex(tab);
  page_.reset();
  wnd->GetList("list")->SetNumItems(0);
  wnd->GetChild("myRank")->SetText("");
  if (tab == kAchievementsTab) {
    ShowAchievements();
    return;
  }
  wnd->GetChild("status")->SetText(Text("Loading"));
  // The answer may come after the screen is gone. alive_ is the flag's lasting owner, so lock()
  // fails once the screen is destroyed and ShowPage is not called on it.
  std::weak_ptr<bool> alive = alive_;
  service_.LoadPlayerCentered(boards[tab].id, kPageRows,
                              [this, alive, tab](const LeaderboardPage* page) {
                                if (alive.lock()) ShowPage(page, tab);
                              });
}

void LeaderboardScreen::ShowPage(const LeaderboardPage* page, int tab) {
  if (!IsOpen() || tab != tab_) return;  // another tab was chosen meanwhile
  gui::GComponent* wnd = Wnd();
  if (page == nullptr || page->entries.empty()) {
    wnd->GetChild("status")->SetText(Text("NoEntries"));
    return;
  }
  // Copied because the row renderer reads the entries after this callback has returned.
  page_ = std::make_unique<LeaderboardPage>(*page);
  wnd->GetChild("status")->SetText("");
  gui::GList* list = wnd->GetList("list");
  list->itemRenderer = [this](int index, gui::GObject* item) {
    if (!page_ || index < 0 || index >= static_cast<int>(page_->entries.size())) return;
    const LeaderboardEntry& e = page_->entries[static_cast<std::size_t>(index)];
    gui::GComponent* row = item->AsCom();
    row->GetChild("rank")->SetText(std::to_string(e.rank));
    row->GetChild("name")->SetText(e.name);
    row->GetChild("score")->SetText(std::to_string(e.value));
    row->GetController("me")->SetSelectedIndex(e.playerId == LocalGamesService::kPlayerId ? 1 : 0);
  };
  // Set after the renderer, since setting the count makes the list fill its rows through it.
  list->SetNumItems(static_cast<int>(page_->entries.size()));
  for (std::size_t i = 0; i < page_->entries.size(); ++i)
    if (page_->entries[i].playerId == LocalGamesService::kPlayerId)
      list->ScrollToView(static_cast<int>(i));
  // Without a score of the player's own, the rank stays blank as SelectTab left it.
  if (page_->player)
    wnd->GetChild("myRank")->SetText(Text("YourRank", std::to_string(page_->player->rank)));
}

void LeaderboardScreen::ShowAchievements() {
  gui::GComponent* wnd = Wnd();
  // Rows of the achievements reported so far: the id and its progress.
  auto rows = std::make_shared<std::vector<std::pair<std::string, double>>>();
  // The renderer shares ownership of this snapshot, so the rows outlive this call and do not
  // change if progress is reported while the list is open.
  for (const auto& [id, percent] : service_.Achievements()) rows->emplace_back(id, percent);
  wnd->GetChild("status")->SetText(rows->empty() ? Text("NoEntries") : "");
  gui::GList* list = wnd->GetList("list");
  list->itemRenderer = [rows](int index, gui::GObject* item) {
    if (index < 0 || index >= static_cast<int>(rows->size())) return;
    const auto& [id, percent] = (*rows)[static_cast<std::size_t>(index)];
    gui::GComponent* row = item->AsCom();
    const bool done = percent >= 100.0;
    row->GetChild("rank")->SetText(done ? "★" : "☆");
    row->GetChild("name")->SetText(id);
    char text[16];
    // Rounds to a whole percent: 66.7 becomes "67%".
    std::snprintf(text, sizeof text, "%.0f%%", percent);
    row->GetChild("score")->SetText(text);
    row->GetController("me")->SetSelectedIndex(done ? 1 : 0);
  };
  list->SetNumItems(static_cast<int>(rows->size()));
}

SignInPanel::SignInPanel(std::string playerName)
    : ServiceWindow("SignInWnd"), playerName_(std::move(playerName)) {
  if (!IsOpen()) return;
  Wnd()->GetChild("title")->SetText(Text("SigningIn", playerName_));
  Wnd()->GetController("state")->SetSelectedPage("busy");
  // A count of -1 repeats the transition until Answer stops it.
  if (gui::Transition* busy = Wnd()->GetTransition("busy")) busy->Play(nullptr, -1);
}

void SignInPanel::Answer(bool signedIn) {
  framesLeft_ = kResultFrames;
  if (!IsOpen()) return;
  if (gui::Transition* busy = Wnd()->GetTransition("busy")) busy->Stop();
  Wnd()->GetController("state")->SetSelectedPage(signedIn ? "ok" : "failed");
  Wnd()->GetChild("title")->SetText(signedIn ? Text("SignedIn", playerName_)
                                             : Text("SignInFailed"));
}

// Stays true while no answer has come (framesLeft_ is -1). After Answer sets 90, the next 89 calls
// return true and the 90th returns false, at which the caller should let the panel go. A closed
// window ends it at once.
bool SignInPanel::Tick() {
  if (!IsOpen()) return false;
  if (framesLeft_ < 0) return true;
  return --framesLeft_ > 0;
}

std::string SignInPanel::State() const {
  return IsOpen() ? Wnd()->GetController("state")->selectedPage() : std::string();
}

}  // namespace services
