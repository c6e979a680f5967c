// tables/question_bank.h — the question bank's rows, and the panel boxes its texts must fit.
//
// ExcelData/QuestionBank.csv: no,topic,question,choice_a..choice_d,answer[,explanation]; a
// missing explanation reads as empty. Both the panel quizzes and 模擬考 ask from it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "host/geometry.h"

namespace tables {

struct BankQuestion {
    int no = 0;
    std::string topic;
    std::string question;
    std::array<std::string, 4> choices;
    int answer = 0;  // 1..4 for A..D
    std::string explanation;
};

// The bank as CSV text; a cell that cannot be read fails with file, line and column.
std::vector<BankQuestion> read_bank(const std::string& csv_text, const std::string& file_label);
struct CsvSheet;
std::vector<BankQuestion> read_bank_sheet(const CsvSheet& sheet, const std::string& file_label);
// Each row of the sheet read as a question, in file order, handed to take one at a time (the
// same question object, refilled: a rule that only tallies keeps no copy of the bank); throws
// as read_bank_sheet does, at the first cell that cannot be read.
void read_bank_rows(const CsvSheet& sheet, const std::string& file_label,
                    const std::function<void(const BankQuestion&)>& take);

// Whether the key is longer than every other choice as the panel shows them (a Chinese
// character as wide as two letters): the choice a test-wise student picks unread.
bool key_is_longest(const BankQuestion& q);

// A question panel: two question lines 1080 wide at 32, choice buttons 1000 by 72 at 36, and
// the smallest sizes a long text shrinks to.
constexpr float kPanelLinePitch = 46;
constexpr host::Rect kPanelQuestionBox{0, 0, 1080, 2 * kPanelLinePitch}, kPanelChoiceBox{0, 0, 1000, 72};
constexpr float kPanelQuestionMinSize = 20, kPanelChoiceMinSize = 22;

std::string panel_choice_text(int index, const std::string& choice);  // "(A) 現金"
std::string trimmed_cell(const std::string& text);
// Whether the question, or its choice (index 0..3 for A..D), stays inside its panel box at the
// smallest size the panel shrinks it to.
bool question_fits_panel(const std::string& question);
bool choice_fits_panel(int index, const std::string& choice);

}  // namespace tables
