#include "platform/render/TextCache.h"

#include <gtest/gtest.h>

namespace {

// Shrinking to fit stops at the readable minimum: past it a text wraps and overhangs instead.
TEST(TextCacheTest, AFittedTextShrinksNoFurtherThanItsMinimum) {
  TextCache measurer(nullptr);
  ASSERT_TRUE(measurer.hasFonts());
  struct Case {
    const char* text;
    int size, width, height, minimum;
    bool fits;
    int atLeast, atMost;  // the size it is laid out at
  };
  for (const Case& c : {
           Case{"Upgrade", 24, 400, 40, 14, true, 24, 24},            // room to spare: its own size
           Case{"Movement Speed", 24, 150, 40, 14, true, 14, 23},     // shrinks, above the minimum
           Case{"Movement Speed", 24, 60, 40, 14, false, 14, 14},     // would need specks: stays at 14
           Case{"Tiny", 10, 10, 20, 14, false, 10, 10},               // never grows to the minimum
           Case{"Movement Speed", 24, 60, 40, 0, true, 6, 13},        // no minimum: a quarter
       }) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width) + " min " + std::to_string(c.minimum));
    TextRequest request;
    request.text = c.text;
    request.pixelSize = c.size;
    request.boxWidth = c.width;
    request.boxHeight = c.height;
    request.minPixelSize = c.minimum;
    TextCache::Fitting fitting = measurer.Measure(request);
    EXPECT_EQ(fitting.fits, c.fits);
    EXPECT_GE(fitting.pixelSize, c.atLeast);
    EXPECT_LE(fitting.pixelSize, c.atMost);
  }
}

}  // namespace
