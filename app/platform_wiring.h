#pragma once
// The platform services of a run on the bootstrap's object, and the seams of the other
// subsystems that reach them: the downloader, the crash-log reporter with the store's version
// check and its notice, and the games service with its leaderboards, rival panel, play-time
// board and the sign-in and leaderboard calls of the screens and the profile.
namespace engine {
class Config;
class GameObject;
}  // namespace engine

// Adds the components to `main` (which carries MainScript) and wires the seams.
void AddPlatformServices(engine::GameObject& main, const engine::Config& config);
// Puts the seams back as they were before AddPlatformServices (the end of a run).
void RemovePlatformServices();
