#pragma once
// Breaks rich-text runs into lines: at '\n', and between words where a line would grow wider
// than the width. Widths come from a measuring function, so the layout does not depend on the
// font library and a test can measure with a fixed advance.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/RichText.h"

struct TextPiece {
  size_t run = 0;  // index into the runs that were laid out
  std::string text;
  int x = 0;       // pixels from the line's left edge
  int width = 0;   // pixels
};

struct TextLine {
  std::vector<TextPiece> pieces;  // adjacent pieces have different runs
  int width = 0;                  // pixels
};

class TextLayout {
 public:
  using Measure = std::function<int(std::string_view)>;

  // Fills lines greedily. Returns false when a single word is wider than maxWidth (it is placed
  // on a line of its own anyway), so the caller can shrink the font.
  static bool Wrap(const std::vector<TextRun>& runs, int maxWidth, const Measure& measure,
                   std::vector<TextLine>& lines);
};
