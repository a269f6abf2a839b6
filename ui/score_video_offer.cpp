/*
 * Asks whether to watch a video for the score bonus; either answer shows the level without
 * waiting, and the bonus arrives later from the video's own callback.
 */
#include "ui/score_video_offer.h"

#include <memory>

#include "session/game_wnd.h"
#include "ui/fix_wnd.h"
#include "ui_framework/screen_links.h"

namespace score_video_offer {

bool Offer(GameWnd& wnd) {
  ScreenLinks& links = ScreenLinks::inst();
  if (!wnd.IsOpen() || !links.CanLookVideo()) return false;
  const std::weak_ptr<const int> alive = wnd.LifeToken();
  FixWnd::Open(
      [&wnd, alive](bool yes) {
        if (alive.expired()) return;
        if (yes) {
          WatchVideo([&wnd, alive](bool watched) {
            // Checked again, since the game screen can go away while the video plays.
            if (!watched || alive.expired()) return;
            wnd.GrantScoreBonus();
            ScreenLinks::inst().Event("AddIcon", "至少为了加分数");
          });
        }
        wnd.ShowLevelIntro();
      },
      ScreenText("LevelUp"), true);
  return true;
}

}  // namespace score_video_offer
