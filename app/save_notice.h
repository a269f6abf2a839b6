#pragma once
// The banner that tells the player, once a run, that progress cannot be saved: the settings
// store keeps the values in memory while its file takes no writes (read-only, locked, disk
// full). It shows for a few seconds over the top of the design area.
namespace engine {
class Canvas;
class Screen;
class SettingsStore;
}  // namespace engine

class SaveNotice {
 public:
  // How long the banner shows, in ms of real time.
  static constexpr int kShowMs = 8000;
  // The text of the banner.
  static constexpr const char* kText =
      "Progress cannot be saved right now. The game goes on and keeps trying.";

  // Once a frame: notices a store that stopped saving and counts the banner's time down.
  void Update(const engine::SettingsStore& store, int frameMs);
  bool Showing() const { return leftMs_ > 0; }
  // Draws the banner while it shows (in pixels of the canvas, over everything).
  void Draw(engine::Canvas& canvas, const engine::Screen& screen) const;

 private:
  bool told_ = false;
  int leftMs_ = 0;
};
