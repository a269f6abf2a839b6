#pragma once
// The score video offered at the start of a level already won with one or two stars: a
// question over the game ("watch a video, every brick scores more in this game"). The level
// shows once the question is answered, without waiting for the video; a video watched to the
// end gives the level's score bonus.
class GameWnd;

namespace score_video_offer {

// Opens the question when a rewarded video can be shown and answers true: the level is then
// shown (ShowLevelIntro) when the question closes. False: nothing was opened.
bool Offer(GameWnd& wnd);

}  // namespace score_video_offer
