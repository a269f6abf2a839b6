#include "ui/common_utils.h"

#include "gui/gcomponent.h"
#include "gui/widgets.h"

namespace CommonUtils {

void SetLayer(gui::GObject* go, int k) {
  if (go == nullptr) return;
  if (gui::GComponent* com = go->AsCom()) {
    for (int i = 0; i < com->numChildren(); ++i) SetLayer(com->GetChildAt(i), k);
  }
  // A loader's shown component belongs to it too.
  if (gui::GLoader* loader = go->AsLoader()) SetLayer(loader->component(), k);
  go->SetLayer(k);
}

}  // namespace CommonUtils
