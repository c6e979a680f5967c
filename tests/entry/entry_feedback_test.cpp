// The feedback of a scored entry: each wrong line with its reason, and the history row.
#include <gtest/gtest.h>

#include "entry/entry_fixture.h"
#include "learn/learning.h"
#include "learn/reasons.h"

namespace {

// Adds nothing to the shared fixture; the name groups the feedback tests.
class EntryFeedbackTest : public test::EntryTest {};

TEST_F(EntryFeedbackTest, AWrongEntryListsTheReasonOfEachWrongLineAndTheRightEntry) {
    enter(test::kTwoLine);
    // The account and its side are read before answering, because scoring moves on to the next
    // entry and these helpers follow the current question.
    const std::string first = account(1);
    const bool first_debit = right_side(1) == 'J';
    answer_with_wrong_lines({1});
    frames(1);
    EXPECT_EQ(component<host::TextLabel>("Canvas/Feedback/Mark/Text").text, "× 答錯");
    // The window already shows the next entry's chips at home: the strip names the one scored.
    const std::string answer = component<host::TextLabel>("Canvas/Feedback/Strip/Answer").text;
    // A search that may match at position 0 alone tests how the text begins.
    EXPECT_EQ(answer.rfind("上一題：", 0), 0u) << answer;
    EXPECT_NE(answer.find("分錄有誤"), std::string::npos) << answer;
    const std::string reason = component<host::TextLabel>("Canvas/Feedback/Strip/Reason").text;
    EXPECT_EQ(reason.rfind("正確分錄：", 0), 0u) << reason;
    EXPECT_NE(reason.find(first), std::string::npos);
    EXPECT_NE(reason.find(learn::entry_line_reason(first, !first_debit)), std::string::npos) << reason;
    const auto rows = learn::history().recent(10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].outcome, learn::Outcome::Wrong);
    EXPECT_EQ(rows[0].kind, learn::QuestionKind::Entry);
    EXPECT_NE(rows[0].given.find(std::string(first_debit ? "貸：" : "借：") + first), std::string::npos);
}

TEST_F(EntryFeedbackTest, ATimedOutEntryIsRecordedWithTheRightEntry) {
    enter(test::kTwoLine);
    // No chip is moved, so the countdown runs out within these 31 seconds and the entry is scored
    // without an answer.
    wait_seconds(31);
    EXPECT_EQ(component<host::TextLabel>("Canvas/Feedback/Mark/Text").text, "× 時間到");
    const auto rows = learn::history().recent(10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].outcome, learn::Outcome::TimedOut);
    // The account is read after the timeout, so this relies on the current question still being
    // the one that was recorded.
    EXPECT_NE(rows[0].expected.find(account(1)), std::string::npos);
}

}  // namespace
