// Scoring whole entries, the next-question window, the time-up closer of the two-line stage.
#include <gtest/gtest.h>

#include <map>

#include <algorithm>

#include "entry/entry_fixture.h"
#include "entry/entry_scoring.h"
#include "flow/counters.h"
#include "flow/pause_menu.h"
#include "host/audio.h"
#include "host/host.h"
#include "host/ui.h"

namespace {

using test::kFourLine;
using test::kTwoLine;

// Tests enter a stage, place chips through the inherited helpers and let frames run, then read the
// outcome from the scorer, the result window, the log and the settings. The helpers here look
// things up by scene path at the moment of the call, so they follow whatever stage was entered
// last.
class EntryScoringTest : public test::EntryTest {
protected:
    // The wrong-entry test expects exactly 1 in each of its five cases, so it relies on enter()
    // starting the count afresh.
    int plays(const char* sound) { return component<host::AudioSource>(std::string("Canvas/Sounds/") + sound).play_count(); }
    // Counts lines equal to the whole text; a longer line that merely contains it is not counted.
    // The log outlives enter(), so a test that enters several stages must compare a difference.
    // The lines are kept in one local so that begin and end belong to the same container.
    long count_logged(const std::string& text) {
        const auto lines = log_lines();
        return std::count(lines.begin(), lines.end(), text);
    }
    host::Colour colour(const std::string& path) { return component<host::Image>(path).colour; }
    // The J cell stands for its line's colours: the tests hold the D cell and the chip's home to
    // the same empty_colour and full_colour.
    const host::DropCell& kit_cell(int line) { return component<host::DropCell>(cell_path(line, 'J')); }
};

TEST_F(EntryScoringTest, ARightEntryEarnsOnePointAndOpensTheWindowOnce) {
    enter(kTwoLine);
    // Compared as a difference, so the test does not depend on the score the stage was entered
    // with.
    const int score = V::x;
    answer_right();
    EXPECT_TRUE(logged("答對"));
    EXPECT_EQ(V::x, score + 1);
    // The stored score has to follow the static one in the same step, not at the end of the stage.
    EXPECT_EQ(setting("score"), V::x);
    EXPECT_EQ(plays("Yes"), 1);
    EXPECT_EQ(plays("No"), 0);
    EXPECT_EQ(scorer_int("AnsFrequency"), 1);
    EXPECT_EQ(scorer_int("OpenAnswer"), 0);
    EXPECT_TRUE(window_open());
    EXPECT_EQ(host().time_scale(), 0.0f);
    EXPECT_EQ(component<host::TextLabel>("Canvas/NextQuestion/Panel/Verdict").text, "答對了！");

    // The chips still stand in their cells here. A scorer that did not stop after its first
    // verdict would score the same entry again in these frames and raise both counts.
    frames(30);
    EXPECT_EQ(scorer_int("AnsFrequency"), 1);
    EXPECT_EQ(count_logged("答對"), 1);
    EXPECT_EQ(meter().bad_point, 0);
}

TEST_F(EntryScoringTest, AWrongEntryChargesExactlyOneMissHoweverManyLinesAreWrong) {
    struct Case {
        const test::EntryStage* stage;
        // The number lists live as long as the cases array, because the array is brace-initialised
        // in place. A Case returned from a function or copied out of its scope would be left
        // pointing at a dead list.
        std::initializer_list<int> wrong;
    };
    // Both single lines, both together, one of four and all four: a charge made per wrong line
    // would give 2 for the third case and 4 for the last.
    const Case cases[] = {{&kTwoLine, {1}}, {&kTwoLine, {2}}, {&kTwoLine, {1, 2}}, {&kFourLine, {3}}, {&kFourLine, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        enter(*c.stage);
        if (c.stage->lines == 4) set_question(four_line_question(false));
        frames(1);
        const int score = V::x;
        // The log keeps the lines of the earlier cases, so only the increase counts; the miss,
        // sound and scorer counts below start again with each enter().
        const long wrong_before = count_logged("答錯");
        answer_with_wrong_lines(c.wrong);
        // Extra frames give a charge repeated per frame time to show.
        frames(5);
        SCOPED_TRACE(c.stage->scene + " with " + std::to_string(c.wrong.size()) + " wrong line(s)");
        EXPECT_EQ(meter().bad_point, 1);
        EXPECT_EQ(count_logged("答錯"), wrong_before + 1);
        EXPECT_EQ(V::x, score);
        EXPECT_EQ(plays("No"), 1);
        EXPECT_EQ(scorer_int("AnsFrequency"), 1);
        EXPECT_TRUE(window_open());
        EXPECT_EQ(component<host::TextLabel>("Canvas/NextQuestion/Panel/Verdict").text, "答錯了！");
    }
}

TEST_F(EntryScoringTest, NoEntryIsScoredWhileAnyLineIsAtHome) {
    enter(kFourLine);
    set_question(four_line_question(false));
    frames(1);
    // Three lines on their right sides and one chip at home: correct so far, yet not a complete
    // entry, so ten frames must pass without a score.
    for (int line = 1; line <= 3; ++line) drop(line, right_side(line));
    frames(10);
    EXPECT_EQ(scorer_int("AnsFrequency"), 0);
    EXPECT_FALSE(window_open());
    // The last chip completes the entry. One frame is enough, because the judges work out their
    // verdicts before the scorer runs in that same frame.
    drop(4, right_side(4));
    frames(1);
    EXPECT_EQ(scorer_int("AnsFrequency"), 1);
}

// A line the question does not have carries the verdict 1 from the start, the same as a right one,
// so the scorer does not wait for a fourth chip.
TEST_F(EntryScoringTest, AnEntryWithoutAFourthAccountIsScoredOnItsThreeLines) {
    enter(kFourLine);
    set_question(four_line_question(true));
    frames(1);
    const int score = V::x;
    answer_right();
    EXPECT_EQ(scorer_int("AnsFrequency"), 1);
    EXPECT_EQ(V::x, score + 1);
    EXPECT_TRUE(logged("答對"));
    EXPECT_EQ(component<host::TextLabel>("Canvas/NextQuestion/Panel/Answer3").colour,
              component<host::TextLabel>("Canvas/NextQuestion/Panel/Answer1").colour);
    EXPECT_EQ(component<host::TextLabel>("Canvas/NextQuestion/Panel/Answer4").text, "") << "no fourth line to show";
}

TEST_F(EntryScoringTest, TheWindowShowsTheCorrectEntryDebitsFirstWithTheWrongLinesMarked) {
    enter(kTwoLine);
    for (const auto& row : entry::TwoLineEntry::pool_rows())
        if (row.Status_01() == "D") {
            set_question(row.No());
            break;
        }
    frames(1);
    answer_with_wrong_lines({1});
    const auto& panel = "Canvas/NextQuestion/Panel/";
    const auto& first = component<host::TextLabel>(std::string(panel) + "Answer1");
    const auto& second = component<host::TextLabel>(std::string(panel) + "Answer2");
    EXPECT_EQ(first.text, "借：" + account(2) + "　" + component<host::TextLabel>(field_path(2) + "/Amount_02").text);
    EXPECT_EQ(second.text, "　　貸：" + account(1) + "　" + component<host::TextLabel>(field_path(1) + "/Amount_01").text);
    EXPECT_EQ(second.colour, (host::Colour{0xC0, 0x39, 0x2B, 0xFF})) << "line 1 was put on the wrong side";
    EXPECT_NE(first.colour, second.colour);
    // Never the colour alone: each line says in words what the player did with it.
    EXPECT_EQ(component<host::TextLabel>(std::string(panel) + "Mark1").text, "✓ 正確");
    EXPECT_EQ(component<host::TextLabel>(std::string(panel) + "Mark2").text, "× 借貸方向錯了");
    EXPECT_EQ(component<host::TextLabel>(std::string(panel) + "Hint").text.find("紅色"), std::string::npos);
}

TEST_F(EntryScoringTest, AnAccountInAnotherRowsCellIsNamedSoInTheWindow) {
    enter(kFourLine);
    set_question(four_line_question(false));
    frames(1);
    for (int line = 2; line <= 4; ++line) drop(line, right_side(line));
    // Line 1's account in the free cell of line 2's row.
    const char free_side = right_side(2) == 'J' ? 'D' : 'J';
    object(chip_path(1)).set_parent(&object(cell_path(2, free_side)));
    frames(2);
    ASSERT_TRUE(window_open());
    // Which place a line gets in the window depends on the question's sides, so the marks are
    // looked up by the text of their line. The four texts must differ, or entries would overwrite
    // each other in the map.
    std::map<std::string, std::string> mark_of;
    for (int n = 1; n <= 4; ++n) {
        const std::string at = "Canvas/NextQuestion/Panel/";
        mark_of[component<host::TextLabel>(at + "Answer" + std::to_string(n)).text] =
            component<host::TextLabel>(at + "Mark" + std::to_string(n)).text;
    }
    for (const auto& [line, mark] : mark_of) {
        // The account name is searched within the text, since the window puts the side before it
        // and the amount after it.
        const bool first_line = line.find(account(1)) != std::string::npos;
        EXPECT_EQ(mark, first_line ? "× 這個科目放到別的分錄行了" : "✓ 正確") << line;
    }
}

TEST_F(EntryScoringTest, ClosingTheWindowResetsTheRowsDrawsAgainAndNeverScoresTheOldEntryTwice) {
    enter(kFourLine);
    set_question(four_line_question(false));
    frames(1);
    answer_right();
    // Question and draw count are taken before the close, which replaces the one and raises the
    // other.
    const int scored_question = question();
    const int draws = QuestionDataController_002_01::f_numCount;
    // Moving chips while the window is open scores nothing.
    object("Canvas/NextQuestion").set_active(false);
    drop(1, right_side(1) == 'J' ? 'D' : 'J');
    object("Canvas/NextQuestion").set_active(true);
    frames(3);
    ASSERT_EQ(scorer_int("AnsFrequency"), 1);

    close_window();
    EXPECT_FALSE(window_open());
    EXPECT_EQ(host().time_scale(), 1.0f);
    // The closer sets this flag to let the scorer take the next entry. It must go up only together
    // with the reset of the chips, or the old entry would still be in the cells.
    EXPECT_EQ(scorer_int("OpenAnswer"), 1);
    EXPECT_NE(question(), scored_question);
    // Exactly one draw: a second would skip a question without showing it.
    EXPECT_EQ(QuestionDataController_002_01::f_numCount, draws + 1);
    // The countdown starts one above its limit, so the first tick shows the full limit. With a
    // limit of 20 it starts at 21 and stands at 19 after two seconds.
    EXPECT_EQ(countdown().TimeInt, countdown().SecCountDown + 1);
    const int arrangement = QuestionDataController_002_01::f_ExchangedState;
    EXPECT_TRUE(arrangement == 1 || arrangement == 2);
    for (int line = 1; line <= 4; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        EXPECT_EQ(object(chip_path(line)).parent(), &object(home_path(line)));
        EXPECT_EQ(object(chip_path(line)).position(), object(home_path(line)).position());
        // A line the question has goes back to 0, undecided; one it lacks goes straight to 1 so
        // that it cannot hold up the next entry.
        EXPECT_EQ(verdict(line), has_line(line) ? 0 : 1);
        EXPECT_EQ(colour(cell_path(line, 'J')), kit_cell(line).empty_colour);
        EXPECT_EQ(colour(cell_path(line, 'D')), kit_cell(line).empty_colour);
        EXPECT_EQ(colour(home_path(line)), kit_cell(line).full_colour);
    }
    // The chips are home, so the reopened scorer has nothing complete to score. A verdict left
    // over from the old entry would show here as a second point.
    frames(60);
    EXPECT_EQ(scorer_int("AnsFrequency"), 1);
    EXPECT_EQ(count_logged("答對"), 1);
}

// A line's reset puts its chip home before it needs the line's kit cell: an unset cell stops
// the reset at that line's colours, with the earlier lines and this chip already back.
TEST_F(EntryScoringTest, AnUnsetKitCellStopsTheResetAtItsColoursWithTheChipAlreadyHome) {
    enter(kTwoLine);
    answer_right();
    // The cast is unchecked and holds only because the two-line stage uses this scorer class; the
    // first two-line scorer is a different one.
    auto& judgment = static_cast<ScoringJudgment&>(scorer());
    const std::string held = cell_path(2, right_side(2));
    const host::Colour held_colour = colour(held);
    ASSERT_EQ(held_colour, kit_cell(2).full_colour);
    judgment.DragAndDropCell02Script.reset();

    EXPECT_FALSE(host().call_routine(&judgment, "ScoringJudgment", "MoveParent"));
    for (int line = 1; line <= 2; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        EXPECT_EQ(object(chip_path(line)).parent(), &object(home_path(line)));
        EXPECT_EQ(object(chip_path(line)).position(), object(home_path(line)).position());
    }
    EXPECT_EQ(colour(cell_path(1, 'J')), kit_cell(1).empty_colour);
    EXPECT_EQ(colour(home_path(1)), kit_cell(1).full_colour);
    EXPECT_EQ(colour(held), held_colour) << "line 2 stopped before its colours";
}

// The host runs the judges' slot before the scorers' in every frame: a close between frames
// puts the chips home, and the scorer's next run sees verdicts worked out after that.
TEST_F(EntryScoringTest, JudgesRunBeforeTheScorerInEveryFrame) {
    // Compares the registered slots of all eighteen pairs. The order must be strict: with equal
    // slots nothing here would promise that the judge comes first. A new judge or scorer class is
    // covered only once its name is added to these lists.
    const host::Registry& registry = host::Registry::instance();
    for (const char* judge : {"RightOrWrongFor01", "RightOrWrongFor02", "RightOrWrongFor_002_01", "RightOrWrongFor_002_02",
                              "RightOrWrongFor_002_03", "RightOrWrongFor_002_04"})
        for (const char* scorer : {"ScoringJudgment", "ScoringJudgmentS1L1_01", "ScoringJudgment_002_01"})
            EXPECT_LT(registry.get(judge).slot, registry.get(scorer).slot) << judge << " / " << scorer;
}

TEST_F(EntryScoringTest, TheCountdownHoldsWhileTheWindowIsOpen) {
    enter(kTwoLine);
    answer_right();
    // The value is read after the window has opened, so five seconds of waiting must not change
    // it.
    const int held = countdown().TimeInt;
    wait_seconds(5);
    EXPECT_EQ(countdown().TimeInt, held);
    close_window();
    wait_seconds(2);
    // Closing puts the countdown at its limit plus one, and two ticks bring it to the limit minus
    // one.
    EXPECT_EQ(countdown().TimeInt, countdown().SecCountDown - 1);
}

// Two holders of game time overlap: the pause, opened over the result window. Whichever lets
// go first, time stays stopped until the other has let go too.
TEST_F(EntryScoringTest, TimeRunsAgainOnlyWhenBothThePauseAndTheResultWindowHaveLetGo) {
    enter(kTwoLine);
    auto& pause = component<PauseMenu>("Canvas/Pause");
    auto& closer = component<NextQuestionWindowControl>("Canvas/Entry");
    // Both orders run in one stage, so the second pass also shows that the first left no hold on
    // time behind.
    for (const bool window_first : {true, false}) {
        answer_right();
        pause.Pause();
        // Closing the window sets the countdown back to its start. In the first pass that equals
        // this value only because no second has passed since the stage was entered; in the second
        // pass the window closes after the comparison.
        const int held = countdown().TimeInt;
        if (window_first) closer.CloseNextQuestionWindow();
        else pause.Resume();
        wait_seconds(3);
        EXPECT_EQ(host().time_scale(), 0.0f) << (window_first ? "window closed, still paused" : "resumed, window open");
        EXPECT_EQ(countdown().TimeInt, held);
        if (window_first) pause.Resume();
        else closer.CloseNextQuestionWindow();
        EXPECT_EQ(host().time_scale(), 1.0f);
        wait_seconds(2);
        EXPECT_EQ(countdown().TimeInt, countdown().SecCountDown - 1);
    }
}

TEST_F(EntryScoringTest, TenScoredEntriesClearTheStageWrongOnesIncluded) {
    for (const test::EntryStage* stage : {&kTwoLine, &kFourLine}) {
        enter(*stage);
        for (int entry = 1; entry <= 10; ++entry) {
            ASSERT_EQ(host().scene_name(), stage->scene) << "entry " << entry;
            // Entries 4 and 8 are wrong. That makes two misses, below the four that end the stage,
            // and leaves eight points, so clearing must depend on entries scored and not on
            // points.
            if (entry % 4 == 0) answer_with_wrong_lines({1});
            else answer_right();
            // The tenth entry leaves the stage by itself, so its window is not closed.
            if (entry < 10) close_window();
        }
        frames(1);
        EXPECT_EQ(host().scene_name(), "S4_StageClear") << stage->scene;
    }
}

// The scorer sets the time scale to 0 when it scores, and only the window's control sets it
// back; the tenth entry (or a fourth miss) leaves the stage with the window open. The next
// stage must still count down.
TEST_F(EntryScoringTest, AStageEnteredAfterTheTenthEntryCountsDownNormally) {
    enter(kTwoLine);
    for (int entry = 1; entry <= 10; ++entry) {
        answer_right();
        if (entry < 10) close_window();
    }
    // The frame that scored the tenth entry set the time scale to 0 and asked for the scene.
    ASSERT_EQ(host().scene_name(), "S4_StageClear");
    // Checked in the new scene without any window having been closed, so the scene change itself
    // must have let time go.
    EXPECT_EQ(host().time_scale(), 1.0f);

    enter(kFourLine);
    wait_seconds(3);
    // From the limit plus one, three ticks lead to the limit minus two. A time scale still at 0
    // would leave the countdown at its start.
    EXPECT_EQ(countdown().TimeInt, countdown().SecCountDown - 2);
    EXPECT_EQ(component<host::TextLabel>("Canvas/Timer/Label").text, std::to_string(countdown().SecCountDown - 2));
}

TEST_F(EntryScoringTest, TheFourthWrongEntryEndsTheStageInGameOver) {
    enter(kTwoLine);
    for (int entry = 1; entry <= 4; ++entry) {
        answer_with_wrong_lines({2});
        // The fourth miss changes the scene, so only the first three windows are closed.
        if (entry < 4) close_window();
    }
    frames(2);
    EXPECT_EQ(host().scene_name(), "S3_GameOver");
    EXPECT_EQ(host().time_scale(), 1.0f);
}

TEST_F(EntryScoringTest, TimeUpDrawsANewTwoLineQuestionAndLeavesTheChipsWhereTheyAre) {
    enter(kTwoLine);
    const char side = right_side(1);
    // One chip of two: the entry stays incomplete, so the scorer cannot step in before the time
    // runs out.
    drop(1, side);
    // The path names the cell the chip stands in, so comparing it later shows whether the chip was
    // moved.
    const std::string placed = chip_path(1);
    const int before = question();
    // The countdown runs out after SecCountDown + 1 ticks of its timer.
    wait_seconds(countdown().SecCountDown + 1);
    ASSERT_TRUE(object("Canvas/TimeUpPanel").active_self());
    // Running out of time costs one miss, like a wrong entry.
    EXPECT_EQ(meter().bad_point, 1);
    EXPECT_EQ(question(), before) << "no draw before the panel closes";

    // The panel closes by a count of frames, not of seconds, and its closing draws the next
    // question.
    frames(component<TimeUp_01>("Canvas/TimeUpPanel").TimeToClose);
    EXPECT_FALSE(object("Canvas/TimeUpPanel").active_self());
    EXPECT_NE(question(), before);
    EXPECT_EQ(chip_path(1), placed) << "the chip stays in its cell";
    // The closer raises the same flag as the result window does, although no window was open.
    EXPECT_EQ(scorer_int("OpenAnswer"), 1);
    EXPECT_FALSE(window_open());
    // The card takes up the new question in the next frame.
    frames(1);
    const auto& row = entry::row_numbered<entry::TwoLineEntry>(entry::TwoLineEntry::pool_rows(), question());
    EXPECT_EQ(component<host::TextLabel>("Canvas/QuestionCard/QuestionTitle").text, row.Questiontitle());
}

TEST_F(EntryScoringTest, TheFirstTwoLineScorerScoresAloneAndNothingReopensIt) {
    std::string scene = host().resources().read("scenes/S2_Stage3_1", ".json");
    const std::string from = "\"class\": \"ScoringJudgment\"";
    // The quotes in the searched text keep it from matching a longer class name. Only the first
    // match is replaced, and if the scene no longer names the class, replace throws and the test
    // fails here.
    scene.replace(scene.find(from), from.size(), "\"class\": \"ScoringJudgmentS1L1_01\"");
    write_scene("Stage3_S1L1", scene);
    test::EntryStage variant{"Stage3_S1L1", 2, "QuestionDataController", "ScoringJudgmentS1L1_01"};
    enter(variant);
    const int score = V::x;
    answer_right();
    EXPECT_EQ(V::x, score + 1);
    EXPECT_EQ(scorer_int("AnsFrequency"), 1);
    EXPECT_TRUE(window_open());
    click("Canvas/NextQuestion/Panel/NextButton");
    frames(1);
    // The window's button still works, but the flag stays at 0, so this scorer stays shut after
    // its first entry.
    EXPECT_EQ(scorer_int("OpenAnswer"), 0) << "no closer refers to this scorer";
}

}  // namespace
