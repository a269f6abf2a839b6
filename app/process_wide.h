#pragma once
// What the game keeps for the whole process and shares with every game context on purpose.
// Everything else a game holds lives in a context slot (engine/context.h) beside the code that
// owns it, so that a GameContext starts it afresh and a test or the bot's thinking cannot reach
// another game's state. A value belongs here only when there is one of it per process:
//
//   engine::Audio::inst()          the sound device and the sounds loaded on it
//   engine::Http::inst()           the network worker and its queue of answers
//   engine::Log                    the log and its subscribers (crash reports listen there)
//   gui::UIPackage::GetByName      the loaded interface packages and their pictures, read-only
//                                  once loaded
//   ChengJiuData::inst()           achievements, read from and written to the current store
//                                  each time they are asked for
//   SDKUtils::inst(),              the native bridge and the analytics service of the run,
//   AnalyseUtils::SetService       set by the run that made them and taken back when it ends
//   the fatal signal handler       installed once, reports the crash of the process
//
// The link tables (ScreenLinks, PlatformLinks, AdsLinks, ProfileLinks, TaskMgr::Links, and the
// links of the game screen, the bootstrap, the main screen and the coin overlay) are wired once
// for the process in app/wiring.cpp; each context keeps them as wired (a KeptSlot), and what a
// test replaces in its context comes back when the context ends.
#include "engine/audio.h"
#include "engine/http.h"
#include "engine/log.h"
#include "gui/ui_package.h"
#include "platform/analyse_utils.h"
#include "platform/fatal_signal.h"
#include "platform/sdk_utils.h"
#include "progress/cheng_jiu_data.h"
