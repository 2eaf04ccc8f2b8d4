#pragma once
// Stacks the shown children of a list's content from the top down with a gap, and makes the
// content exactly as tall as its rows, so a scrolling list knows how far it scrolls. Hidden
// (pooled) rows take no room. Laid out after the frame's updates, before drawing.

#include "platform/Component.h"

class RowStack : public Component {
 public:
  float spacing = 10;  // canvas units between two rows
  float padding = 6;  // canvas units above the first row and below the last

  void LateUpdate(float /*dt*/) override { Layout(); }
  void Layout();

  template <class B>
  static void Bind(B& b) {
    b.Method("Layout", &RowStack::Layout);
    b.Field("spacing", &RowStack::spacing);
    b.Field("padding", &RowStack::padding);
  }
};
