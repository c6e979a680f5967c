// The score as money: the coin counter, the money panel and its payments, the coin effect.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "flow/counters.h"
#include "flow/money.h"
#include "host/host.h"
#include "host/save.h"
#include "host/ui.h"
#include "support/game_fixture.h"

namespace {

// A money panel with its amount label and the object a payment hides, and a coin counter.
const char* kPanelScene = R"({"objects": [
  {"name": "Counter", "components": [{"class": "TextLabel"}, {"class": "money_point", "money": "Counter"}]},
  {"name": "Panel", "components": [{"class": "mONEYmARK", "payM_Text": "Panel/Amount", "KUUU": "Panel/Cover"}],
   "children": [{"name": "Amount", "components": [{"class": "TextLabel"}]}, {"name": "Cover"}]}
]})";

// Runs each test on the small scene above, after one frame, so the panel and counter have already
// had their first frame when a test body starts.
class MoneyTest : public test::GameTest {
protected:
    void SetUp() override {
        write_scene("MoneyPanel", kPanelScene);
        load("MoneyPanel");
        frames(1);
    }
    mONEYmARK& panel() { return component<mONEYmARK>("Panel"); }
    std::string amount_text() { return component<host::TextLabel>("Panel/Amount").text; }
    bool cover_shown() { return object("Panel/Cover").active_self(); }
    // The score lives in two places, the static V::x and the stored setting "score". Both are set
    // together so a test can tell afterwards whether a payment changed both or neither.
    void give_score(int n) {
        V::x = n;
        host().settings().set_int("score", n);
    }
};

TEST_F(MoneyTest, TheCounterShowsTheScoreEveryFrame) {
    give_score(7);
    frames(1);
    EXPECT_EQ(component<host::TextLabel>("Counter").text, "7");
    EXPECT_EQ(component<money_point>("Counter").point, 7);
}

TEST_F(MoneyTest, ANegativeScoreShowsWithAMinusSign) {
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // negating it would not be an int expression. The case guards the label against code that
    // negates the score to print it.
    for (const auto& [score, shown] : std::vector<std::pair<int, const char*>>{
             {-2, "-2"}, {-1, "-1"}, {0, "0"}, {-2147483647 - 1, "-2147483648"}}) {
        give_score(score);
        frames(1);
        EXPECT_EQ(component<host::TextLabel>("Counter").text, shown);
        EXPECT_EQ(component<money_point>("Counter").point, score);
    }
}

TEST_F(MoneyTest, LoweringTheAmountBelowZeroShowsMinusOneForOneFrameThenZero) {
    // The step down works at once, without a frame: 0 becomes -1. The next frame writes the label
    // first and then lifts the amount to 0, so the label reads "-1" while payM is already 0. The
    // label catches up one frame later.
    panel().Paying_flus();
    EXPECT_EQ(panel().payM, -1);
    frames(1);
    EXPECT_EQ(amount_text(), "-1");
    EXPECT_EQ(panel().payM, 0);
    frames(1);
    EXPECT_EQ(amount_text(), "0");
}

TEST_F(MoneyTest, APaymentWithinTheScoreSpendsItAndPersistsIt) {
    give_score(5);
    // No frame runs between the steps and the payment, so PayMoney works on payM itself and not on
    // the label: 5 coins less 3 leave 2.
    for (int i = 0; i < 3; ++i) panel().Paying_plus();
    panel().PayMoney();
    EXPECT_EQ(V::x, 2);
    EXPECT_EQ(setting("score"), 2);
    EXPECT_EQ(panel().payM, 0);
    EXPECT_FALSE(cover_shown());
}

TEST_F(MoneyTest, PayingNothingKeepsTheScoreAndStillUncovers) {
    give_score(4);
    // payM is still 0 here. Zero counts as a payment that goes through, so the cover is hidden
    // although no coin is spent.
    panel().PayMoney();
    EXPECT_EQ(V::x, 4);
    EXPECT_EQ(setting("score"), 4);
    EXPECT_FALSE(cover_shown());
}

TEST_F(MoneyTest, APaymentAboveTheScoreIsRefusedAndChangesNothing) {
    give_score(3);
    for (int i = 0; i < 5; ++i) panel().Paying_plus();
    // Counted after the steps and just before the payment, so the one extra line can only come
    // from PayMoney. The amount 5 is above the score 3, and the line names both numbers.
    const std::size_t lines = log_lines().size();
    panel().PayMoney();
    EXPECT_EQ(V::x, 3);
    EXPECT_EQ(setting("score"), 3);
    EXPECT_EQ(panel().payM, 5) << "the amount stays for the player to lower";
    EXPECT_TRUE(cover_shown());
    ASSERT_EQ(log_lines().size(), lines + 1);
    EXPECT_EQ(log_lines().back(), "金幣不足：要付5枚，只有3枚");
}

TEST_F(MoneyTest, ANegativeAmountCannotBePaidToRaiseTheScore) {
    give_score(3);
    // Taking -1 from 3 would give 4 coins. The cover staying visible shows that the payment was
    // refused, not merely treated as zero.
    panel().Paying_flus();
    panel().PayMoney();  // before the next frame brings the amount back to 0
    EXPECT_EQ(V::x, 3);
    EXPECT_EQ(setting("score"), 3);
    EXPECT_TRUE(cover_shown());
}

TEST_F(MoneyTest, TheStageSelectionShopOpensPaysAndCloses) {
    give_score(6);
    // The score is set before the load, so the scene starts with 6 coins. The shop panel starts
    // inactive and opens only through the button.
    load("S1_Stage1");
    frames(1);
    EXPECT_FALSE(object("Canvas/MoneyPanel").active_self());
    click("Canvas/Shop");
    EXPECT_TRUE(object("Canvas/MoneyPanel").active_self());
    click("Canvas/MoneyPanel/Plus");
    click("Canvas/MoneyPanel/Plus");
    // The label is written by a frame, so the two clicks become visible only after this one.
    frames(1);
    EXPECT_EQ(component<host::TextLabel>("Canvas/MoneyPanel/Amount").text, "2");
    click("Canvas/MoneyPanel/Pay");
    // The payment leaves 6 - 2 = 4 coins. The frame lets the scene's own coin counter outside the
    // panel show the new score.
    frames(1);
    EXPECT_EQ(V::x, 4);
    EXPECT_FALSE(object("Canvas/MoneyPanel/Cover").active_self()) << "the rules sheet is uncovered";
    EXPECT_EQ(component<host::TextLabel>("Canvas/Money/Amount").text, "4");
    click("Canvas/MoneyPanel/Close");
    EXPECT_FALSE(object("Canvas/MoneyPanel").active_self());
}

// What the counters show on the very first frame of a scene, before anything else happens.
class MoneyAtStart : public test::GameTest {
protected:
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
};

TEST_F(MoneyAtStart, TheCountersShowTheStoredScoreAndTheSceneAmountOnTheirFirstFrame) {
    struct Case {
        int stored;  // the setting "score" when the application starts
        const char* preset;  // the scene's payM, or none
        const char* coins;
        const char* amount_first_frame;
        const char* amount_second_frame;
    };
    // The preset cases show that an amount from the scene follows the same rule as one set by
    // steps: 3 stays, while -4 is shown for one frame and then becomes 0.
    for (const Case& c : std::vector<Case>{{0, nullptr, "0", "0", "0"},
                                           {12, nullptr, "12", "0", "0"},
                                           {-2, nullptr, "-2", "0", "0"},
                                           {5, "3", "5", "3", "3"},
                                           {5, "-4", "5", "-4", "0"}}) {
        SCOPED_TRACE(c.coins + std::string(" / ") + (c.preset ? c.preset : "none"));
        host().settings().set_int("score", c.stored);
        // The setting must be stored before the restart, because the score is taken from it when
        // the application starts. This test never assigns V::x itself.
        restart();
        std::string scene = kPanelScene;
        // The 20 is the length of the text "class": "mONEYmARK" with its quotes, colon and space.
        // The replacement repeats that text and appends payM as a bare JSON number. A change to
        // the spacing in kPanelScene would make the search fail.
        if (c.preset)
            scene.replace(scene.find("\"class\": \"mONEYmARK\""), 20,
                          std::string("\"class\": \"mONEYmARK\", \"payM\": ") + c.preset);
        write_scene("MoneyPanel", scene);
        load("MoneyPanel");
        EXPECT_EQ(text("Counter"), "") << "nothing is shown before the first frame";
        frames(1);
        EXPECT_EQ(text("Counter"), c.coins);
        EXPECT_EQ(text("Panel/Amount"), c.amount_first_frame);
        frames(1);
        EXPECT_EQ(text("Panel/Amount"), c.amount_second_frame);
    }
}

TEST_F(MoneyAtStart, TheStageSelectionShowsANegativeStoredScore) {
    host().settings().set_int("score", -7);
    restart();
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(V::x, -7);
    EXPECT_EQ(text("Canvas/Money/Amount"), "-7");
}

}  // namespace

namespace {

// Works on the shipped stage selection scene and drives the shop only by clicks, so the buttons'
// bindings are tested along with the panel.
class ShopTest : public test::GameTest {
protected:
    void open_shop(int coins) {
        V::x = coins;
        host().settings().set_int("score", coins);
        load("S1_Stage1");
        frames(1);
        click("Canvas/Shop");
    }
    // The single frame comes after all the clicks, so the labels show the outcome of the whole
    // series and the notice of its last click.
    void press(const char* button, int times = 1) {
        for (int i = 0; i < times; ++i) click(std::string("Canvas/MoneyPanel/") + button);
        frames(1);
    }
    std::string amount() { return component<host::TextLabel>("Canvas/MoneyPanel/Amount").text; }
    // The same label also carries the thanks after a payment, so it is not empty after a success.
    std::string refusal() { return component<host::TextLabel>("Canvas/MoneyPanel/Refusal").text; }
};

TEST_F(ShopTest, TheAmountStaysWithinNoneAndTheCoinsAndEachRefusalIsShownOnThePanel) {
    open_shop(2);
    press("Minus");
    EXPECT_EQ(amount(), "0");
    EXPECT_EQ(refusal(), "付款金額最少是 0 枚");
    // With 2 coins the first two steps work and the third is refused, which leaves the amount at 2
    // and the notice on screen.
    press("Plus", 3);
    EXPECT_EQ(amount(), "2");
    EXPECT_EQ(refusal(), "你只有 2 枚金幣，不能再加");
    press("Minus");
    EXPECT_EQ(amount(), "1");
    EXPECT_EQ(refusal(), "") << "a step that works clears the notice";
}

TEST_F(ShopTest, APaymentTheCoinsNoLongerCoverIsRefusedOnScreenAndOneThatFitsIsThanked) {
    open_shop(3);
    press("Plus", 3);
    // Only V::x changes and the setting stays at 3, so the refusal that names 1 coin shows which
    // of the two the payment is checked against.
    V::x = 1;  // the coins changed while the shop was open
    press("Pay");
    EXPECT_EQ(refusal(), "金幣不足：要付 3 枚，只有 1 枚");
    EXPECT_EQ(V::x, 1);
    // Lowering still works while the amount is above the coins: 3 goes down to 1, exactly what is
    // left, and paying all of it is allowed.
    press("Minus", 2);
    press("Pay");
    EXPECT_EQ(V::x, 0);
    EXPECT_EQ(refusal(), "已付款 1 枚，謝謝！");
}

}  // namespace
