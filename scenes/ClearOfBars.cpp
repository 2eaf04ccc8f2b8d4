#include "scenes/ClearOfBars.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"

void ClearOfBars::LateUpdate(float) {
  auto* rect = GetComponent<RectTransform>();
  auto* image = GetComponent<Image>();
  if (!rect || !image) return;
  Rect r = CanvasRectToScreen(rect->canvas(), rect->rectInCanvas());
  bool clear = r.y >= topBar && r.y + r.height <= Canvas::kScreenHeight - bottomBar;
  if (image->enabled() != clear) image->SetEnabled(clear);
}
