/*
 * Hands the page a path and a report head to keep for a crash; an empty path clears what it kept.
 */
#include "engine/web_page.h"

#include <emscripten.h>

namespace engine::page {
namespace {

// clang-format off
EM_JS(void, JsWatchForCrash, (const char* path, const char* head), {
  var p = UTF8ToString(path);
  NF.crashWatch = p ? { path: p, head: UTF8ToString(head) } : null;
});
// clang-format on

}  // namespace

void WatchForCrash(const std::string& path, const std::string& head) {
  JsWatchForCrash(path.c_str(), head.c_str());
}

}  // namespace engine::page
