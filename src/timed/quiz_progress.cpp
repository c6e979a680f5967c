// timed/quiz_progress.cpp — QuizProgress and WrongChoice.
#include "timed/quiz_progress.h"

#include "host/failure.h"
#include "host/object.h"
#include "host/registry.h"
#include "learn/learning.h"
#include "timed/panel_key.h"
#include "timed/progress_label.h"

namespace {

// Finds the component by its class name and reads t through the class's field table, so another
// quiz class works here without a change as long as it has a field t that converts to an integer.
int question_on_show(const host::Object& quiz, const std::string& quiz_class) {
    host::Component* component = quiz.find_component(quiz_class);
    if (!component) throw host::Failure(host::FailureKind::MissingComponent, quiz_class + " on " + quiz.path());
    const host::FieldEntry* field = component->class_info().field("t");
    if (!field) throw host::Failure(host::FailureKind::BadValue, quiz_class + " has no field t");
    return static_cast<int>(field->write(*component).as_int());
}

}  // namespace

void QuizProgress::every_frame() {
    timed::show_progress(*label, {"第 ", " 題", 1}, question_on_show(*quiz, quiz_class), questions);
}

// The button is shut before the miss is reported, so the choice already refuses presses when the
// learning layer hears of it.
void WrongChoice::Mark() {
    sibling<host::Image>().colour = colour;
    sibling<host::Button>().interactable = false;
    const host::Object* caption = object().child("Text");
    const host::TextLabel* text = caption ? caption->find_component<host::TextLabel>() : nullptr;
    const host::Object* panel = object().parent();
    // panel_asked takes the object that holds the panel, two levels above the choice; without that
    // ancestor nothing is reported. A choice with no Text label still counts, with an empty
    // answer.
    if (const auto q = panel && panel->parent() ? panel_asked(*panel->parent()) : std::nullopt)
        learn::answered(*q, text ? text->text : "", learn::Outcome::Wrong);
}

namespace {
const host::Registration<QuizProgress> kQuizProgress("QuizProgress", [](auto& c) {
    c.field("quiz", &QuizProgress::quiz).field("quiz_class", &QuizProgress::quiz_class);
    c.field("label", &QuizProgress::label).field("questions", &QuizProgress::questions);
});
const host::Registration<WrongChoice> kWrongChoice("WrongChoice", [](auto& c) {
    c.field("colour", &WrongChoice::colour);
    c.routine("Mark", &WrongChoice::Mark);
});
}  // namespace
