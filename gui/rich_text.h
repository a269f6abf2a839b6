#pragma once
// The small rich-text subset of interface texts, turned into pango markup:
// [color=#RRGGBB]..[/color], [b]..[/b], [i]..[/i], [size=N]..[/size] (N in interface units).
// Unknown tags stay as they are; markup characters of the text are escaped.
#include <string>
#include <string_view>

namespace gui {

// Writes the markup for `ubb` into `out` (reusing its storage).
void UbbToMarkup(std::string_view ubb, std::string& out);

}  // namespace gui
