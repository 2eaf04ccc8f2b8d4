/*
 * Each frame, maps the object's rectangle to the screen and hides its Image while any part reaches
 * into a bar.
 */
#include "scenes/ClearOfBars.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"

void ClearOfBars::Start() {
  rect_ = GetComponent<RectTransform>();
  image_ = GetComponent<Image>();
  canvas_ = rect_ ? rect_->canvas() : nullptr;
}

void ClearOfBars::LateUpdate(float) {
  if (!rect_ || !image_) return;
  Rect r = CanvasRectToScreen(canvas_, rect_->rectInCanvas());
  bool clear = r.y >= topBar && r.y + r.height <= Canvas::kScreenHeight - bottomBar;
  // Only the Image is switched, so this component keeps running and can show it again.
  if (image_->enabled() != clear) image_->SetEnabled(clear);
}
