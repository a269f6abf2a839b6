/*
 * Turns the content server's help record into a JsHelp and back, by way of the engine's JSON
 * value. Parse fills a local record and returns it only once its checks have passed, so a caller
 * gets a whole record or none and can then fall back on BuiltIn.
 */
#include "session/js_help.h"

#include <cstdint>

#include "engine/json.h"

std::optional<JsHelp> JsHelp::Parse(std::string_view text, std::string& error) {
  std::optional<engine::Json> parsed = engine::ParseJson(text);
  if (!parsed) {
    error = "not JSON";
    return std::nullopt;
  }
  const engine::Json& root = *parsed;
  if (!root.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  JsHelp help;
  if (auto it = root.find("time"); it != root.end()) {
    std::optional<int> time = engine::JsonAs<int>(*it);
    if (!time) {
      error = "\"time\" is not a 32-bit integer";
      return std::nullopt;
    }
    help.time = *time;
  }
  // Each key is paired with a pointer to its field, so both strings share one check; a failure on
  // "Ball" discards an "LvData" already read.
  for (auto [key, field] : {std::pair{"LvData", &help.LvData}, std::pair{"Ball", &help.Ball}}) {
    auto it = root.find(key);
    if (it == root.end()) continue;
    if (!it->is_string()) {
      error = std::string("\"") + key + "\" is not a string";
      return std::nullopt;
    }
    *field = it->get<std::string>();
  }
  return help;
}

JsHelp JsHelp::BuiltIn(const std::string& server) {
  JsHelp help;
  help.time = 1112;
  help.LvData = server + "/BrickData/lvdata";
  help.Ball = server + "/BrickData/ball";
  return help;
}

std::string JsHelp::ToJson() const {
  engine::Json root = engine::Json::object();
  root["time"] = time;
  root["LvData"] = LvData;
  root["Ball"] = Ball;
  return engine::DumpJson(root);
}
