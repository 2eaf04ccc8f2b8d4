#pragma once
// Lays the shown children of an element out in one centred row of square slots, shrinking them
// when more are shown than fit its width, so however many slots a list grows to, all are seen.
// Laid out after the frame's updates, before drawing.

#include "platform/Component.h"

class SlotRow : public Component {
 public:
  float slotSize = 76;  // canvas units, the side of a slot when they fit
  float spacing = 12;  // canvas units between two slots

  void LateUpdate(float /*dt*/) override { Layout(); }
  void Layout();

  template <class B>
  static void Bind(B& b) {
    b.Method("Layout", &SlotRow::Layout);
    b.Field("slotSize", &SlotRow::slotSize);
    b.Field("spacing", &SlotRow::spacing);
  }
};
