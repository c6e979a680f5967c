/*
 * Draws and shows the current entry question of a stage, with one template body serving both the
 * two-line and the four-line controller. The question number and the arrangement are static per
 * controller class, while rows, labels and remembered positions belong to the instance. created()
 * settles the places of the answer fields, first_frame() then fills the rows and draws a number,
 * and every_frame() turns that number into labels by looking the row up. A new draw therefore
 * reaches the screen on the next frame without a further call.
 */
#include "entry/question_controller.h"

#include "entry/entry_check.h"
#include "entry/entry_question.h"
#include "host/assets.h"
#include "host/failure.h"
#include "host/logging.h"
#include "host/notices.h"
#include "host/object.h"
#include "host/random_draw.h"
#include "host/resources.h"
#include "host/registry.h"
#include "learn/learning.h"
#include "quiz/question_draw.h"

namespace entry {

template <class Stage, class Self>
void EntryQuestionController<Stage, Self>::RandomQutionNumber() {
    quiz::next_draw({f_numCount, f_getRangeNum, f_QuestionNumber}, Stage::question_total());
}

template <class Stage, class Self>
void EntryQuestionController<Stage, Self>::RandomExchangedState() {
    // Both ends can come up: 1 keeps the scene's arrangement, 2 exchanges the first two fields.
    f_ExchangedState = host::random_range(1, 2);
}

template <class Stage, class Self>
void EntryQuestionController<Stage, Self>::RandomTansposition() {
    host::ObjectRef& first = this->*Lines::fields()[0];
    host::ObjectRef& second = this->*Lines::fields()[1];
    // The targets are the remembered positions, not where the fields stand now, so repeated calls
    // give the same result. Swapping current positions would flip the fields back and forth when
    // this runs every frame.
    const host::Vec3 at_first = this->*Lines::positions()[0];
    const host::Vec3 at_second = this->*Lines::positions()[1];
    // Any other state, such as the initial 0, leaves both fields where they are.
    if (f_ExchangedState == 1) {
        first->set_position(at_first);
        second->set_position(at_second);
    } else if (f_ExchangedState == 2) {
        first->set_position(at_second);
        second->set_position(at_first);
    }
}

template <class Stage, class Self>
void EntryQuestionController<Stage, Self>::GetAnswerFieldPosition() {
    // Must run before the first RandomTansposition(); afterwards it would record exchanged places
    // as the scene's own.
    for (int line = 0; line < Stage::kLines; ++line)
        this->*Lines::positions()[line] = (this->*Lines::fields()[line])->position();
}

template <class Stage, class Self>
void EntryQuestionController<Stage, Self>::created() {
    RandomExchangedState();
    GetAnswerFieldPosition();
    if constexpr (!Stage::kPlacesFieldsEveryFrame) RandomTansposition();
}

// A teacher's entry table is played only when every entry holds (balances, amounts as the
// player sees them, sides J or D): a wrong entry would teach the wrong entry. The shipped tables
// are held to the same rules by `jiedai check`.
template <class Stage>
void refuse_broken_teacher_table() {
    const std::string path = std::string("ExcelData/") + Stage::kTable;
    const host::Resources& resources = host::resources();
    // Only a table that comes from teaching content is checked here; otherwise the function
    // returns without reading anything.
    if (!resources.from_content(path, ".csv")) return;
    const auto problem = first_entry_problem(Stage::kTable, resources.read(path, ".csv"));
    if (!problem) return;
    host::log_line("entry table refused: " + *problem);
    host::notify_player_for_scene("這一關的分錄有誤，無法出題\n" + *problem + "\n請按「返回」離開");
    // Throwing ends first_frame() before rows are taken and a question is drawn, so the player has
    // already been told why nothing appears.
    throw host::Failure(host::FailureKind::BadData, path + ".csv: " + *problem);
}

template <class Stage, class Self>
void EntryQuestionController<Stage, Self>::first_frame() {
    QuestionDataPool::f_InitPool();
    refuse_broken_teacher_table<Stage>();
    rows = Stage::pool_rows();
    quiz::first_draw({f_numCount, f_getRangeNum, f_QuestionNumber}, Stage::question_total());
}

template <class Stage, class Self>
void EntryQuestionController<Stage, Self>::set_labels() {
    // Each label looks its row up again, so a missing row stops the frame before any label.
    QuestionTitle->text = current_row().Questiontitle();
    for (int line = 0; line < Stage::kLines; ++line) {
        const std::string& account = item_of<Stage>(current_row(), line);
        (this->*Lines::items()[line])->text = account;
    }
    for (int line = 0; line < Stage::kLines; ++line) {
        const std::string& amount = amount_of<Stage>(current_row(), line);
        (this->*Lines::amounts()[line])->text = amount;
    }
}

template <class Stage, class Self>
void EntryQuestionController<Stage, Self>::every_frame() {
    // Repeating the placement lets a change of f_ExchangedState between questions show on the next
    // frame; the other stage keeps the arrangement made in created().
    if constexpr (Stage::kPlacesFieldsEveryFrame) RandomTansposition();
    // Comes before the learning layer is told, so a number without a row stops the frame here and
    // is not announced as asked.
    set_labels();
    // The entry the labels show is the one a time-out is kept for.
    if (told_question_ != f_QuestionNumber) {
        // told_question_ belongs to the instance and starts at 0, so a new controller announces
        // its question even if the static number is the same as on the last visit.
        told_question_ = f_QuestionNumber;
        learn::asking(entry_question<Stage>(current_row()));
    }
    if constexpr (Stage::kLastLineMayBeEmpty) {
        const bool has_last_line = item_of<Stage>(current_row(), Stage::kLines - 1) != kNoAccount;
        (this->*Lines::fields()[Stage::kLines - 1])->set_active(has_last_line);
    }
}

// The scene fields in their declared order: rows, title, per line item and amount, the static
// draw state, the answer fields, their remembered positions.
template <class C>
void describe_controller(host::ClassBuilder<C>& c) {
    using Stage = typename C::Stage;
    using Lines = typename C::Lines;
    // rows and the line fields are declared in base classes, so &C::rows is a pointer to a base's
    // member; hence member_of<C>.
    c.field(Stage::kRowsField, member_of<C>(&C::rows));
    c.field("QuestionTitle", member_of<C>(&C::QuestionTitle));
    for (int line = 0; line < Stage::kLines; ++line) {
        c.field("Item" + line_suffix(line), member_of<C>(Lines::items()[line]));
        c.field("Amount" + line_suffix(line), member_of<C>(Lines::amounts()[line]));
    }
    c.static_field("f_QuestionNumber", &C::f_QuestionNumber);
    c.static_field("f_getRangeNum", &C::f_getRangeNum);
    c.static_field("f_numCount", &C::f_numCount);
    c.static_field("f_ExchangedState", &C::f_ExchangedState);
    for (int line = 0; line < Stage::kLines; ++line)
        c.field("AnswerField" + line_suffix(line), member_of<C>(Lines::fields()[line]));
    for (int line = 0; line < Stage::kLines; ++line)
        c.field("AnswerFieldPosition" + line_suffix(line), member_of<C>(Lines::positions()[line]));
    c.routine("RandomQutionNumber", &C::RandomQutionNumber);
    c.routine("RandomExchangedState", &C::RandomExchangedState);
    c.routine("RandomTansposition", &C::RandomTansposition);
    c.routine("GetAnswerFieldPosition", &C::GetAnswerFieldPosition);
}

// The member bodies live in this source file, so other files can link only to the instantiations
// named here; a further stage needs its own line.
template class EntryQuestionController<TwoLineEntry, QuestionDataController>;
template class EntryQuestionController<FourLineEntry, QuestionDataController_002_01>;

namespace {
const host::Registration<QuestionDataController> kTwoLine("QuestionDataController",
                                                          [](auto& c) { describe_controller(c); });
const host::Registration<QuestionDataController_002_01> kFourLine("QuestionDataController_002_01",
                                                                  [](auto& c) { describe_controller(c); });
}  // namespace

}  // namespace entry
