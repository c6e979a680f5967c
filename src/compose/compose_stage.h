// compose/compose_stage.h — 第三關 3級「自己做分錄」: the player writes the whole entry.
//
// ComposeEntry runs the stage. On its first frame it reads the entries of both entry tables
// (rows marked compose FALSE left out) and the chart of accounts, and shows an entry: its text
// and a palette of 6 to 8 account chips (palette() in composed_entry.h). The player puts chips
// on the four debit and four credit lines, by dragging them (the drag-and-drop kit) or by
// tapping a chip and then a line (both the kit's); a tap on a line's amount chooses it for the number pad
// (Digit0..Digit9, Digit00, Digit000, Backspace, ClearAmount). Every frame the totals
// 借方合計 / 貸方合計 and whether they balance are shown, each with a mark and a word.
//
// Submit (送出) first asks when the two sides' totals differ (UnbalancedWindow: 「借貸不平衡，
// 相差 $29,000，仍要送出嗎？」, or no amount at all): SubmitAnyway scores it, KeepEditing goes back
// to the entry; time stands still while it asks, and nothing is scored or lost until the player
// chooses. It scores the entry once it has at least one line on each side: right when its
// lines equal the table's in any order. A right entry adds a point to the score, a wrong one
// costs one step of health; either way the result window shows every line's diagnosis and the
// right entry with the rule behind each line, and time stands still until CloseResult. The
// tenth scored entry ends the stage with "S4_StageClear" when its window is closed. When the
// countdown runs out (CountDownTimeScript moves to its next question) the entry is dropped
// and the next one is shown.
//
// The kit moves the chips; ComposeTarget on each line cell and amount box passes a press there
// to the stage, which chooses that line's amount for the pad.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compose/composed_entry.h"
#include "flow/health.h"
#include "flow/palette.h"
#include "host/failure.h"
#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"
#include "learn/question.h"
#include "timed/countdown.h"

class ComposeEntry : public host::Component {
public:
    static constexpr int kLinesPerSide = 4;

    host::ComponentRef<HPPoint> HPPointScript;
    host::ComponentRef<CountDownTime> CountDownTimeScript;
    host::ComponentRef<host::TextLabel> QuestionTitle;
    std::vector<host::ObjectRef> Chips;        // up to 8, each with a DragItem and a child "Face"
    std::vector<host::ObjectRef> Homes;        // the palette cell of each chip
    std::vector<host::ObjectRef> DebitCells;   // the account cell of each debit line
    std::vector<host::ObjectRef> CreditCells;
    std::vector<host::ObjectRef> DebitAmounts;  // the amount box of each line, with a child "Text"
    std::vector<host::ObjectRef> CreditAmounts;
    host::ComponentRef<host::TextLabel> DebitTotal;
    host::ComponentRef<host::TextLabel> CreditTotal;
    host::ComponentRef<host::TextLabel> Balance;
    host::ComponentRef<host::TextLabel> Notice;
    host::ObjectRef YesAudio;
    host::ObjectRef NoAudio;
    host::ObjectRef ResultWindow;
    host::ComponentRef<host::TextLabel> ResultVerdict;
    std::vector<host::ComponentRef<host::TextLabel>> GivenLines;      // the player's lines
    std::vector<host::ComponentRef<host::TextLabel>> DiagnosisLines;  // what is wrong with each
    std::vector<host::ComponentRef<host::TextLabel>> AnswerLines;  // the right entry
    std::vector<host::ComponentRef<host::TextLabel>> ReasonLines;  // the rule of each answer line
    host::ComponentRef<host::TextLabel> NextLabel;
    host::ObjectRef UnbalancedWindow;
    host::ComponentRef<host::TextLabel> UnbalancedText;
    host::Colour TextColour = palette::kBodyText;
    host::Colour RightColour = palette::kRight;
    host::Colour WrongColour = palette::kWrong;
    host::Colour BoxColour = palette::kPanel;
    host::Colour ChosenColour = palette::kChosenBox;
    host::Colour ChipColour = palette::kPrimary;
    host::Colour ChosenChipColour = palette::kAccent;
    int AnsFrequency = 0;
    bool OpenAnswer = true;
    std::string Shown;  // the source of the entry on show, "ExcelData/Project_001.csv:7"

    void first_frame() override;
    void every_frame() override;

    void Submit();
    void SubmitAnyway();
    void KeepEditing();
    void CloseResult();
    void Digit0() { digit("0"); }
    void Digit1() { digit("1"); }
    void Digit2() { digit("2"); }
    void Digit3() { digit("3"); }
    void Digit4() { digit("4"); }
    void Digit5() { digit("5"); }
    void Digit6() { digit("6"); }
    void Digit7() { digit("7"); }
    void Digit8() { digit("8"); }
    void Digit9() { digit("9"); }
    void Digit00() { digit("00"); }
    void Digit000() { digit("000"); }
    void Backspace();
    void ClearAmount();

    // From ComposeTarget.
    void target_pressed(const std::string& kind, int index);

    // What the player has written: the lines that hold an account, debit lines first.
    std::vector<compose::Line> written_lines() const;
    const compose::Entry& entry() const { return entries_.at(current_); }
    learn::Question asked() const;  // the entry on show, as the learning layer keeps it
    static inline std::vector<compose::Entry> entries_;
    static inline compose::Chart chart_;

private:
    struct Place {
        compose::Side side;
        int index;
    };
    void draw_next();
    void show_next_entry();
    void reset_lines();
    void digit(const std::string& digits);
    std::vector<host::ObjectRef>& cells(compose::Side side) { return side == compose::Side::Debit ? DebitCells : CreditCells; }
    std::vector<host::ObjectRef>& amount_boxes(compose::Side side) {
        return side == compose::Side::Debit ? DebitAmounts : CreditAmounts;
    }
    std::optional<std::string> account_in(const host::Object& cell) const;
    void move_chip(host::Object& chip, host::Object& cell);
    void choose_amount(std::optional<Place> place);
    void follow_chips();
    void show_amounts();
    void show_totals();
    void show_result(const compose::Verdict& verdict);
    void score_written(const std::vector<compose::Line>& lines);
    std::string line_reason(const compose::Diagnosis& d) const;

    std::size_t current_ = 0;
    std::array<std::array<std::int64_t, kLinesPerSide>, 2> amounts_{};
    std::optional<Place> chosen_amount_;
    std::vector<host::ObjectId> last_parents_;  // each chip's cell in the last frame
    int seen_question_ = 1;
};

class ComposeTarget : public host::Component {
public:
    host::ComponentRef<ComposeEntry> Stage;
    std::string Kind;  // "debit", "credit", "debit_amount", "credit_amount" or "palette"
    int Index = 0;
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
};

namespace compose {

// A teacher's entry table that holds a wrong entry; problem is worded as `jiedai check` words it.
struct TableRefused : host::Failure {
    explicit TableRefused(std::string words)
        : host::Failure(host::FailureKind::BadData, "entry table refused: " + words), problem(std::move(words)) {}
    std::string problem;
};
// The chart of accounts, from the accounts list.
Chart load_chart();
// Both entry tables' entries, compose FALSE left out.
std::vector<Entry> load_entries();
}  // namespace compose
