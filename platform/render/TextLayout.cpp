#include "platform/render/TextLayout.h"

#include <algorithm>

namespace {

// A token's width is the sum of its runs' widths, each measured on its own.
int RunsWidth(const std::vector<TextGlyph>& glyphs, size_t begin, size_t end, const TextLayout::Measure& measure) {
  int width = 0;
  for (size_t from = begin; from < end;) {
    size_t to = from + 1;
    while (to < end && glyphs[to].run == glyphs[from].run) ++to;
    width += measure(from, to);
    from = to;
  }
  return width;
}

}  // namespace

int TextLayout::widest() const {
  int widest = 0;
  for (const TextLine& line : lines_) widest = std::max(widest, line.width);
  return widest;
}

// A line's pieces are drawn one after another, so positions come from measuring each piece.
void TextLayout::EndLine(const std::vector<TextGlyph>& glyphs, size_t begin, size_t end, const Measure& measure) {
  TextLine line;
  line.firstPiece = pieces_.size();
  int x = 0;
  for (size_t from = begin; from < end;) {
    size_t to = from + 1;
    while (to < end && glyphs[to].run == glyphs[from].run) ++to;
    int width = measure(from, to);
    pieces_.push_back({glyphs[from].run, from, to, x, width});
    x += width;
    from = to;
  }
  line.pieceCount = pieces_.size() - line.firstPiece;
  line.width = x;
  lines_.push_back(line);
}

bool TextLayout::Wrap(const std::vector<TextGlyph>& glyphs, int maxWidth, const Measure& measure) {
  // Words may span runs ("<color=#F00>12</color>K" is one word); spaces and breaks end them.
  tokens_.clear();
  for (size_t i = 0; i < glyphs.size(); ++i) {
    char32_t c = glyphs[i].codepoint;
    TokenKind kind = c == '\n' ? TokenKind::Break : c == ' ' ? TokenKind::Space : TokenKind::Word;
    if (kind != TokenKind::Break && !tokens_.empty() && tokens_.back().kind == kind && tokens_.back().end == i)
      tokens_.back().end = i + 1;
    else
      tokens_.push_back({kind, i, i + 1, 0});
  }
  for (Token& t : tokens_)
    if (t.kind != TokenKind::Break) t.width = RunsWidth(glyphs, t.begin, t.end, measure);

  // A line is the stretch from its first word to its last: spaces are kept only between words.
  lines_.clear();
  pieces_.clear();
  bool allFit = true;
  int lineWidth = 0;
  bool lineHasWord = false;
  size_t lineBegin = 0, lineEnd = 0;
  const Token* pendingSpace = nullptr;
  for (const Token& t : tokens_) {
    if (t.kind == TokenKind::Break) {
      EndLine(glyphs, lineBegin, lineHasWord ? lineEnd : lineBegin, measure);
      lineWidth = 0;
      lineHasWord = false;
      pendingSpace = nullptr;
    } else if (t.kind == TokenKind::Space) {
      pendingSpace = &t;
    } else {
      int spaceWidth = pendingSpace ? pendingSpace->width : 0;
      if (lineHasWord && lineWidth + spaceWidth + t.width > maxWidth) {
        EndLine(glyphs, lineBegin, lineEnd, measure);
        lineWidth = 0;
        lineHasWord = false;
      }
      if (lineHasWord && pendingSpace) lineWidth += spaceWidth;
      if (!lineHasWord) lineBegin = t.begin;
      lineEnd = t.end;
      lineWidth += t.width;
      lineHasWord = true;
      pendingSpace = nullptr;
      if (t.width > maxWidth) allFit = false;
    }
  }
  EndLine(glyphs, lineBegin, lineHasWord ? lineEnd : lineBegin, measure);
  return allFit;
}
