// entry/entry_scoring.h — scoring a whole journal entry, the next-question window, TimeUp_01.
//
// The scorers (ScoringJudgment and ScoringJudgmentS1L1_01 for two-line entries,
// ScoringJudgment_002_01 for four-line ones) wait every frame until every line judge reports a
// placed item (verdict not 0) while OpenAnswer is true, then score the entry once: all lines
// right is "答對", one score point and YesAudio; anything else is "答錯", exactly one miss on
// HPPointScript and NoAudio. Either way AnsFrequency counts the entry, the next-question window
// opens, the time scale drops to 0 (the countdown holds) and OpenAnswer turns false. The frame
// in which AnsFrequency is 10 loads "S4_StageClear".
//
// Exactly once: scorers run in a later execution slot than the judges, so after
// CloseNextQuestionWindow has put the items home the scorer never sees the old verdicts.
//
// The closers (NextQuestionWindowControl, NextQuestionWindowControl_002_01) are bound to the
// window's control: CloseNextQuestionWindow hides the window, puts every item home and resets
// the cell colours (the scorer's MoveParent), draws the next question and arrangement, restarts
// the countdown, reopens answering and sets the time scale back to 1.
//
// TimeUp_01 sits on the two-line stage's time-up panel: TimeToClose frames after the panel
// shows (counting frames, whatever the time scale) it draws the next question and hides the
// panel; the items stay where they are.
#pragma once

#include <array>

#include "entry/line_judge.h"
#include "flow/health.h"
#include "host/component.h"
#include "host/refs.h"
#include "host/registry.h"
#include "host/ui.h"
#include "timed/countdown.h"
#include "timed/progress_label.h"

namespace entry {

inline constexpr int kScorerSlot = 1;

// The members of one line that MoveParent resets: its kit cell (whose colours serve all three
// cells of the line), the line item, its home cell, its debit cell and its credit cell.
template <class Fields>
struct LineMembers {
    host::ComponentRef<host::DropCell> Fields::*cell;
    host::ObjectRef Fields::*item;
    host::ObjectRef Fields::*home;
    host::ObjectRef Fields::*debit;
    host::ObjectRef Fields::*credit;
};

struct TwoLineScorerFields {
    host::ComponentRef<RightOrWrongFor01> RightOrWrongFor01Script;
    host::ComponentRef<RightOrWrongFor02> RightOrWrongFor02Script;
    host::ComponentRef<host::DropCell> DragAndDropCell01Script, DragAndDropCell02Script;
    host::ObjectRef Children_Money01, Parent_Cell01, J_Cell01, D_Cell01;
    host::ObjectRef Children_Money02, Parent_Cell02, J_Cell02, D_Cell02;

    using F = TwoLineScorerFields;
    static constexpr int kLines = 2;
    int verdict(int line) const;
    static constexpr std::array<LineMembers<F>, 2> lines() {
        return {{{&F::DragAndDropCell01Script, &F::Children_Money01, &F::Parent_Cell01, &F::J_Cell01, &F::D_Cell01},
                 {&F::DragAndDropCell02Script, &F::Children_Money02, &F::Parent_Cell02, &F::J_Cell02, &F::D_Cell02}}};
    }
    template <class C>
    static void describe_judges(host::ClassBuilder<C>& c);
};

struct FourLineScorerFields {
    host::ComponentRef<RightOrWrongFor_002_01> RightOrWrongFor_002_01Script;
    host::ComponentRef<RightOrWrongFor_002_02> RightOrWrongFor_002_02Script;
    host::ComponentRef<RightOrWrongFor_002_03> RightOrWrongFor_002_03Script;
    host::ComponentRef<RightOrWrongFor_002_04> RightOrWrongFor_002_04Script;
    host::ComponentRef<host::DropCell> DragAndDropCell01Script, DragAndDropCell02Script, DragAndDropCell03Script,
        DragAndDropCell04Script;
    host::ObjectRef Children_Money01, Parent_Cell01, J_Cell01, D_Cell01;
    host::ObjectRef Children_Money02, Parent_Cell02, J_Cell02, D_Cell02;
    host::ObjectRef Children_Money03, Parent_Cell03, J_Cell03, D_Cell03;
    host::ObjectRef Children_Money04, Parent_Cell04, J_Cell04, D_Cell04;

    using F = FourLineScorerFields;
    static constexpr int kLines = 4;
    int verdict(int line) const;
    static constexpr std::array<LineMembers<F>, 4> lines() {
        return {{{&F::DragAndDropCell01Script, &F::Children_Money01, &F::Parent_Cell01, &F::J_Cell01, &F::D_Cell01},
                 {&F::DragAndDropCell02Script, &F::Children_Money02, &F::Parent_Cell02, &F::J_Cell02, &F::D_Cell02},
                 {&F::DragAndDropCell03Script, &F::Children_Money03, &F::Parent_Cell03, &F::J_Cell03, &F::D_Cell03},
                 {&F::DragAndDropCell04Script, &F::Children_Money04, &F::Parent_Cell04, &F::J_Cell04, &F::D_Cell04}}};
    }
    template <class C>
    static void describe_judges(host::ClassBuilder<C>& c);
};

template <class Fields>
class EntryScorer : public host::Component, public Fields, public timed::Counted {
public:
    using Lines = Fields;

    timed::Count progress() const override { return {AnsFrequency, {"完成 ", " 題", 0}}; }

    host::ComponentRef<HPPoint> HPPointScript;
    host::ComponentRef<CountDownTime> CountDownTimeScript;
    host::ObjectRef YesAudio;
    host::ObjectRef NoAudio;
    host::ObjectRef NextQuestion;
    int AnsFrequency = 0;
    bool OpenAnswer = true;

    void every_frame() override;
    void MoveParent();
    // Every line's verdict is 1 (the scored entry was right).
    bool all_lines_right() const;

private:
    bool every_line_placed() const;
    bool some_line_wrong() const;
    void score_entry();
};

template <class Scorer, class Controller>
class NextQuestionCloser : public host::Component {
public:
    host::ObjectRef NextQuestion;
    host::ComponentRef<CountDownTime> CountDownTimeScript;
    host::ComponentRef<Scorer> ScorerScript;  // ScoringJudgmentScript / ScoringJudgment_002_01Script

    void CloseNextQuestionWindow();
};

}  // namespace entry

class ScoringJudgment : public entry::EntryScorer<entry::TwoLineScorerFields> {};
class ScoringJudgmentS1L1_01 : public entry::EntryScorer<entry::TwoLineScorerFields> {};
class ScoringJudgment_002_01 : public entry::EntryScorer<entry::FourLineScorerFields> {};

class NextQuestionWindowControl : public entry::NextQuestionCloser<ScoringJudgment, QuestionDataController> {};
class NextQuestionWindowControl_002_01
    : public entry::NextQuestionCloser<ScoringJudgment_002_01, QuestionDataController_002_01> {};

class TimeUp_01 : public TimeUP {
protected:
    void on_close() override;
};
