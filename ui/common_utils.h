#pragma once
// Render layers of interface objects. Joins the CommonUtils helpers of the board.
namespace gui {
class GObject;
}

namespace CommonUtils {

// Puts an object and all its descendants on render layer k: the children first, in order and
// each with its own descendants, then the object itself. Nothing for a null object.
void SetLayer(gui::GObject* go, int k);

}  // namespace CommonUtils
