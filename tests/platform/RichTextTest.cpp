/*
 * Checks how text with colour tags is split into runs of text with an optional colour, and that
 * malformed tags stay visible.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

TEST(RichTextTest, SplitsColouredRuns) {
  auto runs = ParseRichText("Upgrade <color=#00B5FFFF>1.2K</color> now");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (TextRun{"Upgrade ", std::nullopt}));
  EXPECT_EQ(runs[1].text, "1.2K");
  ASSERT_TRUE(runs[1].color);
  EXPECT_FLOAT_EQ(runs[1].color->r, 0);
  // The digits are red, green, blue and alpha in pairs, so green is B5, or 181 of 255.
  EXPECT_FLOAT_EQ(runs[1].color->g, 0xB5 / 255.f);
  EXPECT_FLOAT_EQ(runs[1].color->a, 1);
  EXPECT_EQ(runs[2].text, " now");
}

TEST(RichTextTest, MalformedTagsAreShownAsWritten) {
  struct Case {
    const char* in;
    const char* shown;
  };
  for (auto c : {Case{"a <b", "a <b"}, Case{"<color=#12>x</color>", "<color=#12>x</color>"},
                 Case{"x</color>", "x</color>"}, Case{"<color=#FF0000>red", "red"},
                 Case{"<color=#FF0000><color=#00FF00>g</color>r</color>", "gr"}}) {
    EXPECT_EQ(StripRichText(c.in), c.shown) << c.in;
  }
  auto nested = ParseRichText("<color=#FF0000><color=#00FF00>g</color>r</color>");
  // The inner closing tag brings back the outer colour: g is green, r is red again.
  ASSERT_EQ(nested.size(), 2u);
  EXPECT_FLOAT_EQ(nested[0].color->g, 1);
  EXPECT_FLOAT_EQ(nested[1].color->r, 1);
}
