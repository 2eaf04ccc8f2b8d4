#include "platform/render/TextLayout.h"

#include <algorithm>

namespace {

enum class TokenKind { Word, Space, Break };

struct Token {
  TokenKind kind;
  std::vector<TextPiece> pieces;
  int width = 0;
};

void AppendChar(std::vector<TextPiece>& pieces, size_t run, char c) {
  if (pieces.empty() || pieces.back().run != run) pieces.push_back({run, {}, 0, 0});
  pieces.back().text += c;
}

// Words may span runs ("<color=#F00>12</color>K" is one word); spaces and breaks end them.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> tokens;
  bool inWord = false;
  for (size_t r = 0; r < runs.size(); ++r) {
    for (char c : runs[r].text) {
      if (c == '\n') {
        tokens.push_back({TokenKind::Break, {}, 0});
        inWord = false;
      } else if (c == ' ') {
        if (tokens.empty() || tokens.back().kind != TokenKind::Space) tokens.push_back({TokenKind::Space, {}, 0});
        AppendChar(tokens.back().pieces, r, c);
        inWord = false;
      } else {
        if (!inWord) tokens.push_back({TokenKind::Word, {}, 0});
        AppendChar(tokens.back().pieces, r, c);
        inWord = true;
      }
    }
  }
  return tokens;
}

void AppendPieces(TextLine& line, const std::vector<TextPiece>& pieces) {
  for (const TextPiece& p : pieces) {
    if (!line.pieces.empty() && line.pieces.back().run == p.run)
      line.pieces.back().text += p.text;
    else
      line.pieces.push_back(p);
  }
}

// Pieces are drawn one after another, so positions come from measuring each merged piece.
void MeasureLine(TextLine& line, const TextLayout::Measure& measure) {
  int x = 0;
  for (TextPiece& p : line.pieces) {
    p.x = x;
    p.width = measure(p.text);
    x += p.width;
  }
  line.width = x;
}

}  // namespace

bool TextLayout::Wrap(const std::vector<TextRun>& runs, int maxWidth, const Measure& measure,
                      std::vector<TextLine>& lines) {
  std::vector<Token> tokens = Tokenize(runs);
  for (Token& t : tokens)
    for (const TextPiece& p : t.pieces) t.width += measure(p.text);

  lines.clear();
  lines.emplace_back();
  bool allFit = true;
  int lineWidth = 0;
  bool lineHasWord = false;
  const Token* pendingSpace = nullptr;  // spaces are kept only between words on one line
  for (const Token& t : tokens) {
    if (t.kind == TokenKind::Break) {
      lines.emplace_back();
      lineWidth = 0;
      lineHasWord = false;
      pendingSpace = nullptr;
    } else if (t.kind == TokenKind::Space) {
      pendingSpace = &t;
    } else {
      int spaceWidth = pendingSpace ? pendingSpace->width : 0;
      if (lineHasWord && lineWidth + spaceWidth + t.width > maxWidth) {
        lines.emplace_back();
        lineWidth = 0;
        lineHasWord = false;
      }
      if (lineHasWord && pendingSpace) {
        AppendPieces(lines.back(), pendingSpace->pieces);
        lineWidth += spaceWidth;
      }
      AppendPieces(lines.back(), t.pieces);
      lineWidth += t.width;
      lineHasWord = true;
      pendingSpace = nullptr;
      if (t.width > maxWidth) allFit = false;
    }
  }
  for (TextLine& line : lines) MeasureLine(line, measure);
  return allFit;
}
