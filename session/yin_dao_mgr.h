#pragma once
// The first-play guide: the component "yindao" laid over the whole screen, letting touches
// through to the game, with its hint page and looping animation. The first touch anywhere
// removes it.
#include <memory>

namespace gui {
class GComponent;
}

class YinDaoMgr {
 public:
  static constexpr int kLoops = 100;  // plays of the guide's animation

  // Registers the interface root's touch-begin handler that closes the guide.
  YinDaoMgr();
  ~YinDaoMgr();
  YinDaoMgr(const YinDaoMgr&) = delete;
  YinDaoMgr& operator=(const YinDaoMgr&) = delete;

  // Shows guide page `index` (1 based; the controller "Show" takes page index - 1) with its
  // transition "show<index>"; nothing when a guide is shown already.
  void SetYindao(int index);
  // Removes the guide if one is shown.
  void CloseYindao();

  // The guide while shown, else null.
  gui::GComponent* yindao() const { return yindao_; }

 private:
  gui::GComponent* yindao_ = nullptr;
  // Cleared when the manager goes, so that the root's handler outliving it does nothing.
  std::shared_ptr<YinDaoMgr*> self_;
};
