#pragma once
// The help record the content server publishes next to its level set:
// {"time":1112,"LvData":"<address>","Ball":"<address>"}.
#include <optional>
#include <string>
#include <string_view>

struct JsHelp {
  int time = 0;        // version stamp of the newest level set on the server
  std::string LvData;  // address of the level file
  std::string Ball;    // address of the ball-count file

  // Parses a help record. Members that are absent keep their defaults; a text that is not
  // JSON, not an object, or has a member of the wrong type fails with a message in `error`.
  static std::optional<JsHelp> Parse(std::string_view text, std::string& error);
  // The record used when the server's record cannot be read; `server` is the content server.
  static JsHelp BuiltIn(const std::string& server);
  // The compact JSON text of the record, members in order.
  std::string ToJson() const;
};
