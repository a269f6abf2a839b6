// The rich-text subset turned into markup that always parses.
#include "gui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/text_layout.h"

namespace {

TEST(RichText, TagsBecomeMarkupAndBrokenTagsStillParse) {
  struct Case {
    const char* ubb;
    const char* markup;
  };
  // Pango sizes are in 1024ths of a point, and 24 becomes 18 points: 18 * 1024 = 18432. In the
  // crossed case [/b] closes the open [i] first, and the later [/i] is dropped as stray. An
  // opening tag with a bad value stays as plain text, but its closing tag vanishes.
  const Case cases[] = {
      {"plain", "plain"},
      {"a < b & c", "a &lt; b &amp; c"},
      {"[b]x[/b]", "<b>x</b>"},
      {"[color=#ff0000]red[/color]", "<span foreground=\"#ff0000\">red</span>"},
      {"[size=24]big[/size]", "<span size=\"18432\">big</span>"},
      {"[b][color=#00ff00]g[/color][/b]", "<b><span foreground=\"#00ff00\">g</span></b>"},
      // Texts from translators: unclosed, stray and crossed tags.
      {"[b]open", "<b>open</b>"},
      {"stray[/b] end", "stray end"},
      {"[b][i]x[/b]y[/i]", "<b><i>x</i></b>y"},
      {"[color=nope]x[/color]", "[color=nope]x"},
      {"[size=-3]x", "[size=-3]x"},
      {"[unknown]x", "[unknown]x"},
      {"[b", "[b"},
  };
  // One string serves all cases, so UbbToMarkup has to replace its content, not append to it.
  std::string out;
  engine::TextLayout layout;
  layout.SetMarkup("<b>x");
  ASSERT_FALSE(layout.MarkupOk());  // the check can tell
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ubb);
    gui::UbbToMarkup(c.ubb, out);
    EXPECT_EQ(out, c.markup);
    layout.SetMarkup(out);
    EXPECT_TRUE(layout.MarkupOk());
  }
}

}  // namespace
