// A label that shrinks until its text fits its box, breaking a long name after its dash.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/text_fit.h"
#include "host/ui.h"
#include "support/game_fixture.h"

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

// Keeps the text and size of every label drawn.
class DrawnTexts : public host::Canvas {
public:
    std::vector<std::pair<std::string, float>> texts;
    void fill(Rect, host::Colour, float) override {}
    void texture(const host::Texture&, Rect, Rect, host::Colour) override {}
    void text(const std::string& utf8, Rect, float size, host::Colour, host::TextAlign) override {
        texts.emplace_back(utf8, size);
    }
};

class LabelFitTest : public test::GameTest {};

// A label's fitting is kept from frame to frame: each thing it depends on changes it again.
TEST_F(LabelFitTest, ALabelIsFittedAgainWhenItsTextBoxOrSizesChange) {
    write_scene("Chip", R"({"objects": [{"name": "Chip", "position": [110, 28], "size": [220, 56],
        "components": [{"class": "TextLabel", "text": "現金", "size": 30, "min_size": 18}]}]})");
    load("Chip");
    auto& label = component<host::TextLabel>("Chip");
    auto drawn = [&] {
        DrawnTexts canvas;
        host().draw(canvas);
        return canvas.texts.at(0);
    };
    using Drawn = std::pair<std::string, float>;
    EXPECT_EQ(drawn(), (Drawn{"現金", 30}));
    EXPECT_EQ(drawn(), (Drawn{"現金", 30}));
    label.text = "預期信用減損損失";
    EXPECT_EQ(drawn(), (Drawn{"預期信用減損損失", 25}));
    host().find("Chip").set_size({440, 56});
    EXPECT_EQ(drawn(), (Drawn{"預期信用減損損失", 30}));
    label.size = 20;
    EXPECT_EQ(drawn(), (Drawn{"預期信用減損損失", 20}));
    host().find("Chip").set_size({220, 56});
    label.size = 40;
    label.min_size = 35;
    EXPECT_EQ(drawn(), (Drawn{"預期信用減損損失", 35}));
    label.min_size = 30;
    EXPECT_EQ(drawn(), (Drawn{"預期信用減損損失", 30}));
    host().find("Chip").set_position({300, 300, 0});  // moved: the same fitting
    EXPECT_EQ(drawn(), (Drawn{"預期信用減損損失", 30}));
}

}  // namespace
