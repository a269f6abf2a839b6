/*
 * Follows the player's score against a loaded leaderboard page and counts minutes of play for
 * another board. In Phb, Take stores a page and points _SuperIndex at the nearest higher entry;
 * UpdateScore moves that index up as entries are beaten and asks PreScore for the page above when
 * it reaches -1. TimePhb adds up frame times, saving and reporting the total as each minute is
 * counted.
 */
#include "platform/phb.h"

#include "engine/clock.h"
#include "engine/settings_store.h"
#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "platform/platform_links.h"
#include "platform/user_sdk.h"

// Without a component both display pointers are left unset here, and UpdateScore tests each before
// use.
Phb::Phb(gui::GComponent* com, UserSDK& sdk, std::string rivalBoard, std::string endlessBoard)
    : sdk_(sdk), rivalBoard_(std::move(rivalBoard)), endlessBoard_(std::move(endlessBoard)) {
  if (com != nullptr) {
    _Show = com->GetTransition("upScoreShow");
    _lvTxt = com->GetChild("upScore");
  }
}

Phb::~Phb() {
  *alive_ = false;
}

std::int64_t Phb::ProfileScore() const {
  return PlatformLinks::inst().ProfileScore().value_or(myCurScore);
}

void Phb::Take(const services::LeaderboardPage* page, std::optional<std::int64_t> above) {
  if (page == nullptr) return;
  leaderboard = *page;
  _Scores = page->entries;
  myScore = page->player;
  // The page is kept even when no rival can be chosen; _SuperIndex then stays as it was.
  if (_Scores.empty() || !above) return;
  // The nearest entry above: scanning up from the last entry, the first one that is higher.
  for (int i = static_cast<int>(_Scores.size()) - 1; i >= 0; --i) {
    if (_Scores[static_cast<std::size_t>(i)].value > *above) {
      _SuperIndex = i;
      return;
    }
  }
}

void Phb::Init() {
  std::weak_ptr<bool> alive = alive_;
  sdk_.LoadScores(rivalBoard_, [this, alive](const services::LeaderboardPage* page) {
    if (!alive.lock() || page == nullptr) return;
    // The rival is known only when the page holds the player's own entry.
    Take(page, page->player ? std::optional<std::int64_t>(page->player->value) : std::nullopt);
  });
}

void Phb::UpdateScore(std::int64_t score) {
  // Set before any report, because ProfileScore falls back to it when the platform has no score.
  myCurScore = score;
  for (int i = 0; i <= _SuperIndex && i < static_cast<int>(_Scores.size()); ++i) {
    const services::LeaderboardEntry& entry = _Scores[static_cast<std::size_t>(i)];
    // The first entry below the score is the highest one beaten. With values 900, 700, 500,
    // _SuperIndex 2 and score 750, entry 1 is announced and _SuperIndex becomes 0. An equal value
    // is not beaten.
    if (entry.value >= score) continue;
    _SuperIndex = i - 1;
    // While the transition plays, the index still moves but the text on show is not replaced.
    if (_Show == nullptr || !_Show->playing()) {
      if (_lvTxt != nullptr) {
        std::string text = PlatformLinks::inst().Text("beyond");
        const std::size_t at = text.find("{0}");
        if (at != std::string::npos) text.replace(at, 3, std::to_string(entry.rank));
        _lvTxt->SetText(text);
      }
      if (_Show != nullptr) _Show->Play();
      sdk_.ReportScore(ProfileScore(), endlessBoard_);
    }
    break;
  }
  if (_SuperIndex == -1 && myScore && myScore->rank != 1) PreScore();
  sdk_.ReportScore(ProfileScore(), endlessBoard_);
}

void Phb::PreScore() {
  // One page at a time, and none above the top: every score change would ask again.
  if (loadingAbove_ || !leaderboard || leaderboard->previousToken.empty()) return;
  loadingAbove_ = true;
  std::weak_ptr<bool> alive = alive_;
  sdk_.LoadMore(leaderboard->previousToken, kPageRows,
                [this, alive](const services::LeaderboardPage* page) {
                  if (!alive.lock()) return;
                  // Cleared before the null test, so a failed load can be tried again at a later
                  // score change.
                  loadingAbove_ = false;
                  if (page == nullptr) return;
                  const std::int64_t mine = page->player ? page->player->value : myCurScore;
                  // The page may lag behind the current game: with 800 on the page and 950 now, an
                  // entry of 900 is no longer a rival.
                  Take(page, std::max(myCurScore, mine));
                });
}

std::int64_t Phb::GetPreScore() const {
  if (_SuperIndex >= 0 && _SuperIndex < static_cast<int>(_Scores.size()))
    return _Scores[static_cast<std::size_t>(_SuperIndex)].value;
  return 0;
}

int Phb::GetRank() const {
  // The player stands just below the rival: rival rank 7 gives 8. Without a rival the rank from
  // the last page answers, or 0 when there is none.
  if (_SuperIndex >= 0 && _SuperIndex < static_cast<int>(_Scores.size()))
    return _Scores[static_cast<std::size_t>(_SuperIndex)].rank + 1;
  if (myScore) return myScore->rank;
  return 0;
}

TimePhb::TimePhb(UserSDK& sdk, std::string board) : _Key(std::move(board)), sdk_(sdk) {}

// Must run before frames are counted, or the next saved total would not include the stored
// minutes.
void TimePhb::Start() {
  _SumTime = engine::SettingsStore::inst().GetInt(kStoreKey, 0);
}

void TimePhb::Update() {
  AddFrame(engine::Clock::inst().DeltaTime());
}

void TimePhb::AddFrame(double seconds) {
  updateTime += seconds;
  if (updateTime <= 60.0) return;
  // Subtracting keeps the remainder: 60.5 seconds leave 0.5. One call counts at most one minute,
  // so a longer surplus is worked off by the following calls.
  updateTime -= 60.0;
  ++_SumTime;
  engine::SettingsStore::inst().SetInt(kStoreKey, _SumTime);
  sdk_.ReportScore(_SumTime, _Key);
}
