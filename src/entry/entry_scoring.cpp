#include "entry/entry_scoring.h"

#include "flow/counters.h"
#include "host/audio.h"
#include "host/clock.h"
#include "host/logging.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"

namespace {
// What this stops game time for (host/game_clock.h).
const char* const kResultWindowReason = "entry result";
}  // namespace

namespace entry {

// --- the per-line fields ------------------------------------------------------------------------

int TwoLineScorerFields::verdict(int line) const {
    // Any index other than 0 reads the second judge, so callers must stay below kLines.
    return line == 0 ? RightOrWrongFor01Script->BingoIsTrue : RightOrWrongFor02Script->BingoIsTrue;
}

int FourLineScorerFields::verdict(int line) const {
    switch (line) {
    case 0: return RightOrWrongFor_002_01Script->BingoIsTrue;
    case 1: return RightOrWrongFor_002_02Script->BingoIsTrue;
    case 2: return RightOrWrongFor_002_03Script->BingoIsTrue;
    default: return RightOrWrongFor_002_04Script->BingoIsTrue;
    }
}

// The judges are declared in the field struct while the builder describes the scorer class C,
// hence member_of<C> around each pointer. The template can stay in this source file because
// describe_scorer, its caller, is here too.
template <class C>
void TwoLineScorerFields::describe_judges(host::ClassBuilder<C>& c) {
    c.field("RightOrWrongFor01Script", member_of<C>(&F::RightOrWrongFor01Script));
    c.field("RightOrWrongFor02Script", member_of<C>(&F::RightOrWrongFor02Script));
}

template <class C>
void FourLineScorerFields::describe_judges(host::ClassBuilder<C>& c) {
    c.field("RightOrWrongFor_002_01Script", member_of<C>(&F::RightOrWrongFor_002_01Script));
    c.field("RightOrWrongFor_002_02Script", member_of<C>(&F::RightOrWrongFor_002_02Script));
    c.field("RightOrWrongFor_002_03Script", member_of<C>(&F::RightOrWrongFor_002_03Script));
    c.field("RightOrWrongFor_002_04Script", member_of<C>(&F::RightOrWrongFor_002_04Script));
}

// --- the scorer -------------------------------------------------------------------------------

template <class Fields>
bool EntryScorer<Fields>::every_line_placed() const {
    // The this-> is required: verdict comes from the base Fields, which depends on the template
    // parameter, and an unqualified call would not be looked up there.
    for (int line = 0; line < Fields::kLines; ++line)
        if (this->verdict(line) == 0) return false;
    return true;
}

template <class Fields>
bool EntryScorer<Fields>::all_lines_right() const {
    for (int line = 0; line < Fields::kLines; ++line)
        if (this->verdict(line) != 1) return false;
    return true;
}

// Verdict 2 is an account on the wrong side. One such line is enough, so verdicts 1, 2, 2, 1 make
// a single wrong entry.
template <class Fields>
bool EntryScorer<Fields>::some_line_wrong() const {
    for (int line = 0; line < Fields::kLines; ++line)
        if (this->verdict(line) == 2) return true;
    return false;
}

template <class Fields>
void EntryScorer<Fields>::score_entry() {
    if (all_lines_right()) {
        host::log_line("答對");
        flow::add_score_point();
        YesAudio->component<host::AudioSource>().play();
        AnsFrequency = AnsFrequency + 1;
    } else if (some_line_wrong()) {
        host::log_line("答錯");
        HPPointScript->bad_point = HPPointScript->bad_point + 1;
        NoAudio->component<host::AudioSource>().play();
        AnsFrequency = AnsFrequency + 1;
    }
    NextQuestion->set_active(true);
    host::stop_time(kResultWindowReason);
    OpenAnswer = false;
}

template <class Fields>
void EntryScorer<Fields>::every_frame() {
    if (every_line_placed() && OpenAnswer) score_entry();
    // Tested after scoring, so the entry that raises the count from 9 to 10 loads the scene in
    // that same frame.
    if (AnsFrequency == 10) host::load_scene("S4_StageClear");
}

template <class Fields>
void EntryScorer<Fields>::MoveParent() {
    // Each element of lines() holds pointers to members, and this->* picks the matching object of
    // this scorer. A line added to the table is reset here without further code.
    for (const LineMembers<Fields>& line : Fields::lines()) {
        const host::ObjectRef& item = this->*line.item;
        const host::ObjectRef& home = this->*line.home;
        // The kit cell is reached only after the item is home: an unset cell leaves the item put
        // back and stops at the colours.
        const host::ComponentRef<host::DropCell>& cell = this->*line.cell;
        item->set_parent(&*home);
        item->set_position(home->position());
        (this->*line.debit)->template component<host::Image>().colour = cell->empty_colour;
        (this->*line.credit)->template component<host::Image>().colour = cell->empty_colour;
        // The item is back in its home cell, so that cell takes the full colour while the debit
        // and credit cells have just been given the empty one.
        home->template component<host::Image>().colour = cell->full_colour;
    }
}

// ScoringJudgment and ScoringJudgmentS1L1_01 share this two-line instantiation.
template class EntryScorer<TwoLineScorerFields>;
template class EntryScorer<FourLineScorerFields>;

// --- the next-question window -------------------------------------------------------------------

template <class Scorer, class Controller>
void NextQuestionCloser<Scorer, Controller>::CloseNextQuestionWindow() {
    NextQuestion->set_active(false);
    ScorerScript->MoveParent();
    Controller::RandomQutionNumber();
    Controller::RandomExchangedState();
    CountDownTimeScript->TimeInt = CountDownTimeScript->SecCountDown + 1;
    ScorerScript->OpenAnswer = true;
    host::release_time(kResultWindowReason);
}

template class NextQuestionCloser<ScoringJudgment, QuestionDataController>;
template class NextQuestionCloser<ScoringJudgment_002_01, QuestionDataController_002_01>;

// --- registration -----------------------------------------------------------------------------

// The scene fields in their declared order: judges, kit cells, meter, countdown, the four
// objects of every line, sounds, window, count, answering.
// "Parent_Cell" and line 1 give "Parent_Cell01". Built by appending: prepending a literal to a
// temporary trips a false -Wrestrict warning of GCC 12 in optimised builds.
std::string line_field(const char* prefix, int index, const char* suffix = "") {
    // The index counts from 0 and the name from 1, so "J_Cell" with index 3 gives "J_Cell04", and
    // "DragAndDropCell" with index 0 and "Script" gives "DragAndDropCell01Script". A single digit
    // is appended, so the index must lie between 0 and 8.
    std::string name = prefix;
    name += '0';
    name += char('1' + index);
    name += suffix;
    return name;
}

template <class C>
void describe_scorer(host::ClassBuilder<C>& c) {
    using Fields = typename C::Lines;
    Fields::describe_judges(c);
    // The names built here must match the member names in the field structs' lines(), whose order
    // decides which cell gets which number.
    for (int index = 0; index < Fields::kLines; ++index)
        c.field(line_field("DragAndDropCell", index, "Script"), member_of<C>(Fields::lines()[index].cell));
    c.field("HPPointScript", member_of<C>(&C::HPPointScript));
    c.field("CountDownTimeScript", member_of<C>(&C::CountDownTimeScript));
    for (int index = 0; index < Fields::kLines; ++index) {
        const LineMembers<Fields> line = Fields::lines()[index];
        c.field(line_field("Children_Money", index), member_of<C>(line.item));
        c.field(line_field("Parent_Cell", index), member_of<C>(line.home));
        c.field(line_field("J_Cell", index), member_of<C>(line.debit));
        c.field(line_field("D_Cell", index), member_of<C>(line.credit));
    }
    c.field("YesAudio", member_of<C>(&C::YesAudio));
    c.field("NoAudio", member_of<C>(&C::NoAudio));
    c.field("NextQuestion", member_of<C>(&C::NextQuestion));
    c.field("AnsFrequency", member_of<C>(&C::AnsFrequency));
    c.field("OpenAnswer", member_of<C>(&C::OpenAnswer));
    c.routine("MoveParent", &C::MoveParent);
    c.slot(kScorerSlot);
}

// The scorer's field name is a parameter because the two closers register the same ScorerScript
// member under different names.
template <class C>
void describe_closer(host::ClassBuilder<C>& c, const char* scorer_field) {
    c.field("NextQuestion", member_of<C>(&C::NextQuestion));
    c.field("CountDownTimeScript", member_of<C>(&C::CountDownTimeScript));
    c.field(scorer_field, member_of<C>(&C::ScorerScript));
    c.routine("CloseNextQuestionWindow", &C::CloseNextQuestionWindow);
}

namespace {
const host::Registration<ScoringJudgment> kScoring("ScoringJudgment", [](auto& c) { describe_scorer(c); });
const host::Registration<ScoringJudgmentS1L1_01> kScoringS1L1("ScoringJudgmentS1L1_01",
                                                              [](auto& c) { describe_scorer(c); });
const host::Registration<ScoringJudgment_002_01> kScoring002("ScoringJudgment_002_01",
                                                             [](auto& c) { describe_scorer(c); });
const host::Registration<NextQuestionWindowControl> kCloser("NextQuestionWindowControl", [](auto& c) {
    describe_closer(c, "ScoringJudgmentScript");
});
const host::Registration<NextQuestionWindowControl_002_01> kCloser002("NextQuestionWindowControl_002_01", [](auto& c) {
    describe_closer(c, "ScoringJudgment_002_01Script");
});
}  // namespace

}  // namespace entry

// --- the two-line stage's time-up panel -------------------------------------------------------

void TimeUp_01::on_close() { QuestionDataController::RandomQutionNumber(); }

namespace {
const host::Registration<TimeUp_01> kTimeUp01("TimeUp_01", [](auto& c) { describe_time_up(c); });
}  // namespace
