#pragma once
// Breaks a text into lines: at '\n', and between words where a line would grow wider than the
// width. The text comes as its shown characters, each with the index of its colour run; widths
// come from a measuring function, so the layout does not depend on the font library and a test
// can measure with a fixed advance. A layout object keeps its buffers, so laying out again
// allocates nothing once they have grown.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct TextGlyph {
  char32_t codepoint = 0;
  uint32_t run = 0;  // adjacent runs differ in colour
};

struct TextPiece {
  uint32_t run = 0;
  size_t begin = 0, end = 0;  // glyphs [begin, end), all of the run
  int x = 0;                  // pixels from the line's left edge
  int width = 0;              // pixels
};

struct TextLine {
  size_t firstPiece = 0, pieceCount = 0;  // adjacent pieces have different runs
  int width = 0;                          // pixels
};

class TextLayout {
 public:
  // Pixels that glyphs [begin, end), all of one run, take when drawn together.
  using Measure = std::function<int(size_t begin, size_t end)>;

  // Fills lines greedily. Returns false when a single word is wider than maxWidth (it is placed
  // on a line of its own anyway), so the caller can shrink the font.
  bool Wrap(const std::vector<TextGlyph>& glyphs, int maxWidth, const Measure& measure);

  const std::vector<TextLine>& lines() const { return lines_; }
  const std::vector<TextPiece>& pieces() const { return pieces_; }
  int widest() const;

 private:
  enum class TokenKind { Word, Space, Break };
  struct Token {
    TokenKind kind;
    size_t begin, end;
    int width;
  };
  void EndLine(const std::vector<TextGlyph>& glyphs, size_t begin, size_t end, const Measure& measure);

  std::vector<Token> tokens_;
  std::vector<TextLine> lines_;
  std::vector<TextPiece> pieces_;
};
