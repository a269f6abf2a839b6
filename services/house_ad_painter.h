#pragma once
// Draws the game's house adverts: cards for its level and endless modes and its ball skins,
// as banners and as full-screen panels with a countdown, a progress bar and a close button.
#include <memory>
#include <string>

namespace engine {
class Canvas;
class TextLayout;
}  // namespace engine

namespace services {

class HouseAdPainter {
 public:
  HouseAdPainter();
  ~HouseAdPainter();
  HouseAdPainter(const HouseAdPainter&) = delete;
  HouseAdPainter& operator=(const HouseAdPainter&) = delete;

  struct PanelView {
    bool rewarded = false;
    double remaining = 0.0;  // seconds
    double progress = 0.0;   // 0..1
    bool finished = false;
    bool canClose = false;
    int card = 0;
    std::string network;
    float closeX = 0, closeY = 0, closeSize = 0;
  };

  // A full-screen advert over the whole 640 x 1136 design.
  void DrawPanel(engine::Canvas& canvas, const PanelView& view);
  // A banner of the card `card` in the box (design units).
  void DrawBanner(engine::Canvas& canvas, float x, float y, float w, float h, int card,
                  const std::string& network);

  // A short line shown for a moment over the game (after a video was left early).
  void ShowNotice(std::string text);
  bool NoticeShown() const { return noticeSeconds_ > 0.0; }
  void Update(double realSeconds);
  void DrawNotice(engine::Canvas& canvas);

  // The number of different cards.
  static constexpr int kCards = 3;

 private:
  void DrawCard(engine::Canvas& canvas, float x, float y, float w, float h, int card);
  engine::TextLayout& Text(int slot, const std::string& text, float size, float width, bool bold);

  static constexpr int kSlots = 9;
  std::unique_ptr<engine::TextLayout> texts_[kSlots];
  std::string notice_;
  double noticeSeconds_ = 0.0;
};

}  // namespace services
