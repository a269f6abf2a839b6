#pragma once
// The platform services of a run on the bootstrap's object: the downloader, the crash-log
// reporter with the store's version check and its notice, and the games service with its
// leaderboards and play-time board. The links that reach the games service are wired in
// app/wiring.cpp.
namespace engine {
class Config;
class GameObject;
}  // namespace engine

// Adds the components to `main` (which carries MainScript) and wires the games service in.
void AddPlatformServices(engine::GameObject& main, const engine::Config& config);
// Puts the games service's links back as they were before AddPlatformServices (a run's end).
void RemovePlatformServices();
