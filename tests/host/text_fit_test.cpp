// A label that shrinks until its text fits its box, breaking a long name after its dash.
#include <gtest/gtest.h>

#include "host/text_fit.h"

namespace {

using host::fit_text;
using host::Rect;

const Rect kChip{0, 0, 220, 56};

TEST(TextFit, ALongNameShrinksIntoItsBoxBreakingAfterItsDashAndAShortOneKeepsItsSize) {
    struct Case {
        const char* text;
        float size;
        const char* drawn;
    } cases[] = {
        {"現金", 30, "現金"},
        {"$1,000,000", 30, "$1,000,000"},  // narrow digits
        {"備抵損失－應收帳款", 23, "備抵損失－\n應收帳款"},
        {"處分不動產、廠房及設備利益", 23, "處分不動產、\n廠房及設備利益"},
        {"預期信用減損損失", 25, "預期信用減損損失"},  // no mark: one line, smaller
        {"一\n二", 23, "一\n二"},                   // a newline always breaks
    };
    for (const Case& c : cases) {
        const host::FittedText fitted = fit_text(c.text, kChip, 30, 18);
        EXPECT_EQ(fitted.size, c.size) << c.text;
        EXPECT_EQ(fitted.text, c.drawn) << c.text;
    }
}

TEST(TextFit, ItStopsAtTheSmallestSizeAndLeavesABoxWithoutSizeAlone) {
    const char* long_text = "這是一段非常非常長的文字，無論如何都放不進這麼小的一個格子裡面，只能停在最小的字級";
    EXPECT_EQ(fit_text(long_text, kChip, 30, 18).size, 18);
    EXPECT_EQ(fit_text(long_text, Rect{0, 0, 0, 56}, 30, 18).size, 30);
    EXPECT_EQ(fit_text(long_text, kChip, 16, 18).size, 16) << "a size already below the smallest stays";
}

}  // namespace
