// cycle/practical_sheet.h — the 術科模擬's items: each one a sheet of figures laid out from the
// case's derived cycle, its points, and how a filled sheet is marked.
//
// An item is a sheet: its columns, and rows with a label, the figures given (the worksheet's
// trial balance) and the answers asked. An answer is one cell, or for a balance the pair of
// cells 借 / 貸 beside each other (a debit balance in the first, a credit one in the second).
// Every answer knows the history's cell it is (the same cell the item's own task records,
// "3.1#balance", "現金#借方", so a miss comes back in 錯題重練 as that task's do), the question
// the history shows, the core's figure and why it is so.
//
// The items on the paper, their order and their points are the plan, ExcelData/PracticalPlan.csv
// (item,title,points), one row an item; each item names a sheet maker of kSheets below.
//
// 分錄 (the journal item) is a sheet too: each entry of the month takes as many rows as it has
// lines, each row the account's code typed (the case's chart gives the codes) and its debit and
// its credit. The rows carry the core's lines debits first; a student may write them in any
// order, so the typed rows of an entry are matched to the core's lines by the code before
// marking (a row whose code is not in the entry takes a line left over).
//
// Marking (計點): an answer counts when the core's figure is not blank, or when a figure was
// typed where a blank belongs (that is a wrong one). An item earns its points times the right
// answers over the answers that count; an item with none that count earns all of them. Points
// are kept in hundredths, as the 模擬考's scores are.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "books/cycle.h"

namespace host {
class CheckReport;
}

namespace cycle::practical {

struct Answer {
    int column = 0;
    bool balance = false;       // the pair of cells column (借) and column + 1 (貸)
    books::Money expected = 0;  // signed (debit-positive) for a balance
    std::string cell;           // the history's cell of the item's task
    std::string question;
    std::string reason;
    bool code = false;  // an account's code from the chart, not an amount
};

struct Row {
    std::string label;
    std::string context;             // what the row comes from: the journal line, the fact
    std::vector<std::string> given;  // per column: a figure given, "" none
    std::vector<Answer> answers;
    int entry = 0;  // the journal entry whose lines the row is one of, 0 none
};

struct Sheet {
    std::string task;  // the history's task: posting, trial, adjusting, worksheet, closing
    std::vector<std::string> columns;
    std::vector<Row> rows;
    std::map<books::Money, std::string> accounts;  // a code answer's chart: code, account
    // The account a typed code names, "" none.
    std::string account_of(books::Money code) const;
};

using SheetMaker = Sheet (*)(const books::Case& c, const books::Cycle& y);
struct SheetKind {
    const char* item;   // the plan's name for it
    const char* title;  // its title when no plan can be read
    SheetMaker make;
};
// Every item a plan may name, in the practical's order.
const std::vector<SheetKind>& sheet_kinds();

struct PlanItem {
    std::string item, title;
    int points = 0;
};
// The plan; an item no sheet maker knows, a doubled item or points out of 1..100 are refused
// with a host::Failure naming the row.
std::vector<PlanItem> read_plan(const std::string& csv_text, const std::string& file_label);

// `jiedai check`: the plan's rows, as read_plan() takes them.
void check_plan(const std::filesystem::path& root, host::CheckReport& report);

struct Item {
    PlanItem plan;
    Sheet sheet;
};
std::vector<Item> make_items(const std::vector<PlanItem>& plan, const books::Case& c, const books::Cycle& y);

// What was typed, by (row, column).
using Typed = std::map<std::pair<int, int>, books::Money>;

struct AnswerMark {
    int row = 0;
    int typed_row = 0;  // the row whose figures were judged: a journal line may be written on another
    const Answer* answer = nullptr;
    bool right = false, counted = false, blank = true;
    std::string given, expected;  // as the history shows them
};
struct ItemMarks {
    int right = 0, counted = 0;
    int hundredths = 0;
    std::vector<AnswerMark> answers;  // every answer of the sheet, in its order
};
ItemMarks mark(const Item& item, const Typed& typed);

}  // namespace cycle::practical
