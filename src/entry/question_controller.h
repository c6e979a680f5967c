// entry/question_controller.h — the entry question controllers of the two journal entry stages.
//
// QuestionDataController (two-line entries, table Project_001) and
// QuestionDataController_002_01 (four-line entries, table Stage3_Level2) own the current
// question of their stage. The question number lives in the class's static fields, so the line
// judges, the next-question window closers and TimeUp_01 reach it through the class.
//
//   created        draw the arrangement of answer fields 1 and 2 (1 as placed, 2 exchanged),
//                  remember where the scene put every answer field; the two-line controller
//                  also places fields 1 and 2 now, once for the whole visit
//   first frame    load both entry tables (QuestionDataPool), keep this stage's rows, and draw
//                  the first question plainly (it may repeat the last question of a visit)
//   every frame    four-line: place fields 1 and 2 for the current arrangement; both: set the
//                  title, account and amount labels from the current row; four-line: hide
//                  AnswerField_04 when the fourth account is "無", show it otherwise
//
// RandomQutionNumber() is the shared question draw (quiz/question_draw.h): never the previous
// number, one debug line per draw. Failures: a number with no row stops the frame's labels
// before the first one (the fields have already been placed); an unset label or field stops
// the routine at that step.
#pragma once

#include <array>

#include "entry/entry_stage.h"
#include "host/component.h"
#include "host/geometry.h"
#include "host/refs.h"
#include "host/ui.h"

namespace entry {

// The per-line scene fields of a controller: labels, answer fields and their remembered places.
template <int N>
struct ControllerLines;

template <>
struct ControllerLines<2> {
    host::ComponentRef<host::TextLabel> Item_01, Amount_01, Item_02, Amount_02;
    host::ObjectRef AnswerField_01, AnswerField_02;
    host::Vec3 AnswerFieldPosition_01, AnswerFieldPosition_02;

    using L = ControllerLines;
    static constexpr std::array<host::ComponentRef<host::TextLabel> L::*, 2> items() { return {&L::Item_01, &L::Item_02}; }
    static constexpr std::array<host::ComponentRef<host::TextLabel> L::*, 2> amounts() {
        return {&L::Amount_01, &L::Amount_02};
    }
    static constexpr std::array<host::ObjectRef L::*, 2> fields() { return {&L::AnswerField_01, &L::AnswerField_02}; }
    static constexpr std::array<host::Vec3 L::*, 2> positions() {
        return {&L::AnswerFieldPosition_01, &L::AnswerFieldPosition_02};
    }
};

template <>
struct ControllerLines<4> {
    host::ComponentRef<host::TextLabel> Item_01, Amount_01, Item_02, Amount_02, Item_03, Amount_03, Item_04, Amount_04;
    host::ObjectRef AnswerField_01, AnswerField_02, AnswerField_03, AnswerField_04;
    host::Vec3 AnswerFieldPosition_01, AnswerFieldPosition_02, AnswerFieldPosition_03, AnswerFieldPosition_04;

    using L = ControllerLines;
    static constexpr std::array<host::ComponentRef<host::TextLabel> L::*, 4> items() {
        return {&L::Item_01, &L::Item_02, &L::Item_03, &L::Item_04};
    }
    static constexpr std::array<host::ComponentRef<host::TextLabel> L::*, 4> amounts() {
        return {&L::Amount_01, &L::Amount_02, &L::Amount_03, &L::Amount_04};
    }
    static constexpr std::array<host::ObjectRef L::*, 4> fields() {
        return {&L::AnswerField_01, &L::AnswerField_02, &L::AnswerField_03, &L::AnswerField_04};
    }
    static constexpr std::array<host::Vec3 L::*, 4> positions() {
        return {&L::AnswerFieldPosition_01, &L::AnswerFieldPosition_02, &L::AnswerFieldPosition_03,
                &L::AnswerFieldPosition_04};
    }
};

// Self makes each controller class its own type with its own static question state.
template <class StageT, class Self>
class EntryQuestionController : public host::Component, public ControllerLines<StageT::kLines> {
public:
    using Stage = StageT;
    using Lines = ControllerLines<Stage::kLines>;

    typename Stage::Rows rows;  // the scene field named Project_001Data / Stage3_Level2Data
    host::ComponentRef<host::TextLabel> QuestionTitle;
    static inline int f_QuestionNumber = 0;
    static inline int f_getRangeNum = 0;
    static inline int f_numCount = 0;
    static inline int f_ExchangedState = 0;

    static void RandomQutionNumber();
    static void RandomExchangedState();
    void RandomTansposition();
    void GetAnswerFieldPosition();

    void created() override;
    void first_frame() override;
    void every_frame() override;

private:
    const typename Stage::Row& current_row() const { return row_numbered<Stage>(rows, f_QuestionNumber); }
    void set_labels();
    int told_question_ = 0;  // the entry last told to the learning layer as the one on show
};

}  // namespace entry

class QuestionDataController
    : public entry::EntryQuestionController<entry::TwoLineEntry, QuestionDataController> {};
class QuestionDataController_002_01
    : public entry::EntryQuestionController<entry::FourLineEntry, QuestionDataController_002_01> {};
