#include "gui/rich_text.h"

#include <cstdio>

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
  // Open tags, innermost last. Texts come from translators: a closing tag that matches
  // nothing is dropped, one that skips inner tags closes them first, and whatever is still
  // open at the end is closed, so the markup always parses.
  enum Kind : char { kBold, kItalic, kSpan };
  constexpr int kMaxOpen = 16;
  Kind open[kMaxOpen];
  int depth = 0;
  auto closeTag = [&](Kind k) { out += k == kBold ? "</b>" : k == kItalic ? "</i>" : "</span>"; };
  auto closeTo = [&](Kind k) {
    int at = depth - 1;
    while (at >= 0 && open[at] != k) --at;
    if (at < 0) return;  // nothing to close
    while (depth > at) closeTag(open[--depth]);
  };
  std::size_t i = 0;
  while (i < ubb.size()) {
    char c = ubb[i];
    if (c == '[') {
      std::size_t close = ubb.find(']', i);
      if (close != std::string_view::npos) {
        std::string_view tag = ubb.substr(i + 1, close - i - 1);
        bool handled = true;
        if (tag == "/b") {
          closeTo(kBold);
        } else if (tag == "/i") {
          closeTo(kItalic);
        } else if (tag == "/color" || tag == "/size") {
          closeTo(kSpan);
        } else if (depth >= kMaxOpen) {
          handled = tag == "b" || tag == "i" || StartsWith(tag, "color=") ||
                    StartsWith(tag, "size=");  // too deep: the tag is dropped
        } else if (tag == "b") {
          out += "<b>";
          open[depth++] = kBold;
        } else if (tag == "i") {
          out += "<i>";
          open[depth++] = kItalic;
        } else if (StartsWith(tag, "color=")) {
          auto color = engine::ParseColor(tag.substr(6));
          if (color) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "<span foreground=\"#%02x%02x%02x\">",
                          static_cast<int>(color->r * 255 + 0.5f),
                          static_cast<int>(color->g * 255 + 0.5f),
                          static_cast<int>(color->b * 255 + 0.5f));
            out += buf;
            open[depth++] = kSpan;
          } else {
            handled = false;
          }
        } else if (StartsWith(tag, "size=")) {
          int px = 0;
          for (char d : tag.substr(5)) {
            if (d < '0' || d > '9' || px > 10000) {
              px = 0;
              break;
            }
            px = px * 10 + (d - '0');
          }
          if (px > 0) {
            // Markup sizes are in 1024ths of a point; the layouts run at 96 dpi.
            char buf[48];
            std::snprintf(buf, sizeof buf, "<span size=\"%d\">", px * 1024 * 72 / 96);
            out += buf;
            open[depth++] = kSpan;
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
  while (depth > 0) closeTag(open[--depth]);
}

}  // namespace gui
