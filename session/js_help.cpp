#include "session/js_help.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

std::optional<JsHelp> JsHelp::Parse(std::string_view text, std::string& error) {
  using Json = nlohmann::ordered_json;
  Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  JsHelp help;
  if (auto it = root.find("time"); it != root.end()) {
    if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN ||
        it->get<std::int64_t>() > INT32_MAX) {
      error = "\"time\" is not a 32-bit integer";
      return std::nullopt;
    }
    help.time = it->get<int>();
  }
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
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  root["time"] = time;
  root["LvData"] = LvData;
  root["Ball"] = Ball;
  return root.dump();
}
