// cycle/practical_exam.h — 術科模擬: one case in the practical exam's form.
//
// PracticalExam lays out the plan's items (cycle/practical_sheet.h) on the chosen case, one
// sheet at a time under its tab, with one clock for all: 120 minutes, or what the page's
// 術科計時 setting says (150, 180, or no limit, counting up). The player moves freely between
// the items and the cells (a tap, Tab and Enter, Up and Down, PageUp and PageDown between the
// items) and types figures with the number pad or the keyboard; nothing is judged until the
// paper is handed in. Every change is kept in the save at once (the task's step is the item
// on show, its cells every typed figure, its clock the seconds used), so killing the game and
// starting it again brings the paper back with the time it had left; the page's 術科模擬 button
// then says 繼續作答.
//
// HandIn asks to confirm (ConfirmHandIn, CancelHandIn); the clock's limit hands in at once.
// The hand-in is one transaction of the save: every answer into the history under its item's
// task (a blank one as unanswered), the play, the score (practical.last, practical.best,
// practical.taken) and the paper no longer kept. The result shows the score out of the plan's
// points, item by item; Review then shows the sheets again, each answer marked ✓ or ×, and
// ReviewPrevious / ReviewNext go through the missed answers item by item, each with what was
// given, the core's figure and why.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cycle/cycle_task.h"
#include "cycle/number_pad_keys.h"
#include "cycle/practical_sheet.h"

namespace cycle {
// The 術科模擬's clock: 120 minutes unless the player chose another.
inline constexpr int kPracticalChoices[] = {120, 150, 180, 0};
int practical_minutes();
void set_practical_minutes(int minutes);
}  // namespace cycle

class PracticalExam : public cycle::CycleTask, public cycle::NumberPadKeys<PracticalExam> {
    friend class cycle::NumberPadKeys<PracticalExam>;

public:
    static constexpr int kColumns = 10;

    std::vector<host::ObjectRef> Tabs;                            // children Text
    std::vector<host::ComponentRef<host::TextLabel>> Heads;      // the column heads
    std::vector<host::ObjectRef> Rows;                            // children Label, Cell0..Cell9 (each with a child Text)
    host::ComponentRef<host::TextLabel> Context;
    host::ObjectRef Pad;                                          // the number pad and 交卷
    host::ObjectRef ReviewBar;                                    // 上一個 / 下一個 訂正
    host::ComponentRef<host::TextLabel> ReviewPosition;
    host::ObjectRef ConfirmWindow;
    host::ComponentRef<host::TextLabel> ConfirmText;
    host::Colour RightFill = palette::kClear;
    host::Colour GivenFill = palette::kUnanswered;
    host::Colour BlankFill = palette::kClear;
    host::Colour CurrentRowFill = palette::kSecondary;
    host::Colour TabColour = palette::kSecondary;
    host::Colour OpenTabColour = palette::kPrimary;
    int Item = 0;      // the item on show
    int Items = 0;
    int Row = 0;       // the chosen cell
    int Column = -1;
    int Limit = 0;     // minutes, 0 none
    bool HandedIn = false;
    bool Reviewing = false;
    int Score = 0;     // hundredths, once handed in
    int FullScore = 0;

    void NextCell();
    void NextRow() { step_row(1); }
    void PreviousRow() { step_row(-1); }
    void NextItem() { open_item(Item + 1); }
    void PreviousItem() { open_item(Item - 1); }
    void HandIn();
    void ConfirmHandIn();
    void CancelHandIn();
    void Review();
    void ReviewNext() { step_review(1); }
    void ReviewPrevious() { step_review(-1); }
    void Backspace();
    void ClearCell();

    void tab_pressed(int index);
    void cell_pressed(int visible, int column);

    const std::vector<cycle::practical::Item>& items() const { return items_; }
    // The answer a cell is part of, nullptr for a cell that takes no figure.
    const cycle::practical::Answer* answer_at(int item, int row, int column) const;
    books::Money typed(int item, int row, int column) const;

private:
    std::string task_word() const override { return "practical"; }
    void start() override;
    void frame(bool focus_moved) override;
    void finish(bool by_time) override;
    bool resume(const cycle::Kept& kept) override;
    cycle::Kept snapshot() const override;
    int limit_minutes() const override;
    void type(const std::string& digits);
    void open_item(int item);
    void step_row(int by);
    void choose_first_cell();
    void step_review(int by);
    void show();
    void show_context();
    std::string written_account(int row) const;
    std::string chart_hint(books::Money typed_code) const;
    int first_visible() const;
    const cycle::practical::Sheet& sheet() const { return items_[static_cast<std::size_t>(Item)].sheet; }
    host::Object& cell(std::size_t visible, int column) const;
    cycle::practical::Typed typed_of(int item) const;

    std::vector<cycle::practical::Item> items_;
    std::vector<std::map<std::pair<int, int>, cycle::Figure>> figures_;  // per item, by (row, column)
    std::vector<cycle::practical::ItemMarks> marks_;                      // once handed in
    struct Missed {
        int item, answer;
    };
    std::vector<Missed> missed_;
    int reviewing_ = 0;
};

class PracticalTarget : public host::Component {
public:
    host::ComponentRef<PracticalExam> Exam;
    std::string Kind;  // "tab", "cell"
    int Index = 0;     // the tab, or the visible row
    int Column = 0;
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
};
