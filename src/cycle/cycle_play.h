// cycle/cycle_play.h — what the accounting-cycle tasks share: the case chosen on the 會計循環
// page, their own clock, the figures the player types and the record of every cell.
//
// The case and the clock are the player's settings, kept in the save: "cycle.case" (the case's
// folder name) and "cycle.minutes" (0: no limit, the clock counts up; 30 or 60: a limit, and
// the task is handed in when it runs out). The countdown's 作答時間 setting and the hearts do
// not apply to these tasks.
//
// Every judged cell goes into the answer history as a Cell answer: the item
// "cycle#CASE#TASK#CELL" (so 錯題重練 can ask it again), the question as the player read it,
// what was typed and the right figure, with the reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "books/case.h"
#include "books/cycle.h"

namespace cycle {

// The case chosen on the page (the first of the library when none is, or it is gone); nullptr
// when the library has no case.
const books::Case* chosen_case();
void choose_case(const std::string& id);

inline constexpr int kClockChoices[] = {0, 30, 60};
int clock_minutes();
void set_clock_minutes(int minutes);
std::string clock_words(int minutes);  // 不限時 / 限時 30 分鐘
std::string clock_text(int seconds);   // 07:05

// The derived cycle of a case, worked once per case and kept for the run.
const books::Cycle& cycle_of(const books::Case& c);

struct CellAnswer {
    std::string case_id, task, cell;  // "service_01", "posting", "3.1#balance"
    std::string question, given, expected, category, reason;
    bool right = false;
    double seconds = 0;
    bool unanswered = false;  // left blank where a figure belongs (a handed-in paper's)
};
void record_cell(const CellAnswer& answer);
void record_task_play(const std::string& stage, int right, int wrong, double seconds, bool finished);

// A figure being typed: digits appended, Backspace, cleared. Empty is not 0 on screen.
class Figure {
public:
    void digits(const std::string& more);
    void backspace();
    void clear() { text_.clear(); }
    void set(books::Money value) { text_ = value == 0 ? "" : std::to_string(value); }
    bool empty() const { return text_.empty(); }
    const std::string& typed() const { return text_; }  // the digits as typed, as the save keeps them
    books::Money value() const;
    std::string shown() const;  // "12,000", or "" when empty

private:
    std::string text_;
};

// The empty figure reads "" and every other one with thousands separators.
std::string money_or_blank(books::Money value);

}  // namespace cycle

namespace cycle {
// Forgets the cases read and the cycles worked (a new application run).
void forget();
}  // namespace cycle
