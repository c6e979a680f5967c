// learn/answer_record.h — one answer as the save keeps it.
#pragma once

#include <cstdint>
#include <string>

namespace learn {

// Unanswered: an exam question handed in blank, kept as such and never counted as an answer.
enum class Outcome { Right, Wrong, TimedOut, Unanswered };

// The words of the save and of the `history` command: right, wrong, timeout, unanswered.
const char* outcome_name(Outcome outcome);
// The word the player reads: 答對 / 答錯 / 時間到 / 未作答.
const char* outcome_word(Outcome outcome);

// The forms a question takes; Cell is a figure of the accounting cycle's tasks (a posted
// amount, a worksheet cell).
enum class QuestionKind { Classification, Direction, Entry, Panel, Cell };
const char* kind_name(QuestionKind kind);  // classification, direction, entry, panel, cell

struct AnswerRecord {
    std::int64_t at = 0;     // when, seconds since 1970 (UTC)
    std::string stage;       // the scene played, "S2_Stage1_1"
    QuestionKind kind = QuestionKind::Classification;
    std::string item;        // what review draws again: "Stage1_Level1#7", "Stage1_Level1#7#增加", "Project_001#3", "bank#12"
    std::string question;    // as the player read it: 「應付帳款」, 「應付帳款 增加」, an entry's text
    std::string given;       // what was pressed or placed (empty on a time-out)
    std::string expected;    // the right answer
    Outcome outcome = Outcome::Right;
    double seconds = 0;      // from the question (or the last answer to it) to this answer
    std::string category;    // 資產 … 費用, 分錄, or a panel question's topic
    std::string reason;      // the one-line reason of the right answer
};

}  // namespace learn
