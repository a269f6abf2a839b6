#include "gui/rich_text.h"

#include <cstdio>
#include <cstdlib>

#include "engine/canvas_color.h"

namespace gui {
namespace {

void Escape(char c, std::string& out) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += c;
  }
}

bool StartsWith(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

}  // namespace

void UbbToMarkup(std::string_view ubb, std::string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < ubb.size()) {
    char c = ubb[i];
    if (c == '[') {
      std::size_t close = ubb.find(']', i);
      if (close != std::string_view::npos) {
        std::string_view tag = ubb.substr(i + 1, close - i - 1);
        bool handled = true;
        if (tag == "b") {
          out += "<b>";
        } else if (tag == "/b") {
          out += "</b>";
        } else if (tag == "i") {
          out += "<i>";
        } else if (tag == "/i") {
          out += "</i>";
        } else if (tag == "/color" || tag == "/size") {
          out += "</span>";
        } else if (StartsWith(tag, "color=")) {
          auto color = engine::ParseColor(tag.substr(6));
          if (color) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "<span foreground=\"#%02x%02x%02x\">",
                          static_cast<int>(color->r * 255 + 0.5f),
                          static_cast<int>(color->g * 255 + 0.5f),
                          static_cast<int>(color->b * 255 + 0.5f));
            out += buf;
          } else {
            handled = false;
          }
        } else if (StartsWith(tag, "size=")) {
          std::string n(tag.substr(5));
          int px = std::atoi(n.c_str());
          if (px > 0) {
            // Markup sizes are in 1024ths of a point; the layouts run at 96 dpi.
            char buf[48];
            std::snprintf(buf, sizeof buf, "<span size=\"%d\">", px * 1024 * 72 / 96);
            out += buf;
          } else {
            handled = false;
          }
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    Escape(c, out);
    ++i;
  }
}

}  // namespace gui
