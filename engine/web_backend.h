#pragma once
// The browser page's backend (the web build only): one canvas filling the viewport at the
// device's pixel ratio, pointer events as the one finger (a second finger is ignored), the
// wheel, resizing and turning, the page hidden as the window losing focus, and Escape or the
// back gesture as the back key.
#include <memory>

#include "engine/backend.h"

namespace engine {

std::unique_ptr<Backend> CreateWebBackend();

}  // namespace engine
