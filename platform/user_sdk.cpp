/*
 * Passes the game's sign-ins, scores and achievements to a games service. Start sets a due time,
 * FixedUpdate makes one silent sign-in when game time reaches it, and Update pumps the service for
 * its answers. Both sign-in calls meet in Login, which lets one request run at a time.
 */
#include "platform/user_sdk.h"

#include "engine/clock.h"

bool UserSDK::Login_Zhudong(Action) {
  // The action is not called here; only the return value answers.
  return true;
}

bool UserSDK::Login_JinMo(Action) {
  return true;
}

void UserSDK::SetAchievement(const std::string&, float) {}
void UserSDK::SetAchievementStep(const std::string&, int) {}
void UserSDK::ReportScore(std::int64_t, const std::string&) {}
void UserSDK::LoadScores(const std::string&, PageCallback) {}
void UserSDK::LoadMore(const std::string&, int, PageCallback) {}

GameServiceSDK::GameServiceSDK(std::unique_ptr<services::GamesService> service, GameServiceIds ids)
    : service_(std::move(service)), ids_(std::move(ids)) {}

GameServiceSDK::~GameServiceSDK() {
  *alive_ = false;
}

void GameServiceSDK::Start() {
  silentAt_ = engine::Clock::inst().GameTime() + kSilentSignInSeconds;
}

void GameServiceSDK::FixedUpdate() {
  if (silentAt_ < 0.0 || engine::Clock::inst().GameTime() < silentAt_) return;
  // Cleared first, so later steps do not sign in again. A start at game time 10 fires on the first
  // step at 12 or later.
  silentAt_ = -1.0;
  Login_JinMo(nullptr);
}

void GameServiceSDK::Update() {
  service_->Pump();
}

bool GameServiceSDK::Login(bool interactive, Action action) {
  if (service_->IsSignedIn()) {
    if (action) action(true);
    return true;
  }
  if (mWaitingForAuth) return true;  // one sign-in at a time; this action is dropped
  // Set before SignIn, so an answer delivered inside that call can still clear it.
  mWaitingForAuth = true;
  // The answer may come after this object is gone. alive_ is declared last and so destroyed first,
  // before service_, which makes the lock fail even for an answer given while the service shuts
  // down.
  std::weak_ptr<bool> alive = alive_;
  service_->SignIn(interactive, [this, alive, action = std::move(action)](bool ok) {
    if (!alive.lock()) return;
    // Cleared before the action runs, so the action may start another sign-in.
    mWaitingForAuth = false;
    if (action) action(ok);
  });
  return true;
}

bool GameServiceSDK::Login_Zhudong(Action action) {
  return Login(true, std::move(action));
}

bool GameServiceSDK::Login_JinMo(Action action) {
  return Login(false, std::move(action));
}

bool GameServiceSDK::Status() {
  return service_->IsSignedIn();
}

void GameServiceSDK::SetAchievement(const std::string& title, float progress) {
  // A report made while signed out is dropped, not queued; steps and scores follow the same rule.
  if (Status()) service_->ReportAchievement(title, progress);
}

void GameServiceSDK::SetAchievementStep(const std::string& title, int step) {
  if (Status()) service_->IncrementAchievement(title, step);
}

void GameServiceSDK::ReportScore(std::int64_t num, const std::string& title) {
  if (Status()) service_->SubmitScore(title, num);
}

void GameServiceSDK::LoadScores(const std::string& id, PageCallback callback) {
  service_->LoadPlayerCentered(id, kPageRows, std::move(callback));
}

void GameServiceSDK::LoadMore(const std::string& token, int rowCount, PageCallback callback) {
  service_->LoadMore(token, rowCount, std::move(callback));
}

void GameServiceSDK::ShowingAchievements() {
  service_->ShowAchievements();
}

void GameServiceSDK::ShowingLeaderboard() {
  service_->ShowLeaderboards();
}

std::string GameServiceSDK::GetName() {
  return service_->PlayerName();
}

std::string GameServiceSDK::GetID() {
  return service_->PlayerId();
}
