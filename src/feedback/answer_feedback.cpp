/*
 * Turns each answer the learning layer reports into on-screen feedback. created starts a run and
 * registers show as the listener; show fills the strip and, when the player's setting asks for it,
 * goes on to explain, which fills a window and holds the pause until Continue releases it. The
 * helpers above the methods build the wording from the answer record and cut it to fit the labels.
 * Independently of answers, every_frame advances the answer clock and passes on the current run's
 * misses.
 */
#include "feedback/answer_feedback.h"

#include "feedback/run_results.h"
#include "flow/player_settings.h"
#include "host/clock.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"
#include "host/text_fit.h"
#include "learn/learning.h"

namespace {

// Every outcome other than Right gets the cross, a time-out included; the outcome's word tells a
// miss from a time-out.
std::string mark_text(learn::Outcome outcome) {
    return std::string(outcome == learn::Outcome::Right ? "✓ " : "× ") + learn::outcome_word(outcome);
}

// Empty lines are skipped before the separator is considered, so {"a", "", "b"} gives "a；b" with
// no doubled or leading separator.
std::string joined(const std::vector<std::string>& lines, const char* between = "；") {
    std::string out;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!out.empty()) out += between;
        out += line;
    }
    return out;
}

// Text with n separators gives n + 1 parts, so empty text gives one empty part. The separator must
// not be empty: find would match at the same place each time and the loop would never advance.
std::vector<std::string> split(const std::string& text, const std::string& at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t to; (to = text.find(at, from)) != std::string::npos; from = to + at.size())
        parts.push_back(text.substr(from, to - from));
    parts.push_back(text.substr(from));
    return parts;
}

// Drops the last character of UTF-8 text.
void drop_last_character(std::string& text) {
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Bytes of the form 10xxxxxx continue a character, so popping goes on until its first byte
        // has gone. For 題 (E9 A1 8C) that removes 8C, A1 and then E9; stopping sooner would leave
        // broken UTF-8.
        if ((last & 0xC0) != 0x80) return;
    }
}

// `before + middle + after`, the middle cut short (…) until the whole fits the label's box at
// its smallest size: a long question never pushes the answer out of the strip.
std::string fitted(const std::string& before, std::string middle, const std::string& after,
                   const host::TextLabel& label) {
    const host::Rect box = label.object().rect();
    const float size = label.min_size > 0 ? label.min_size : label.size;
    bool cut = false;
    // The first test is made without the ellipsis, so text that already fits stays whole. After a
    // cut the ellipsis is measured too. The loop also ends when the middle is used up, even if the
    // two outer parts alone are too long.
    while (!middle.empty() && !host::text_fits(before + middle + (cut ? "…" : "") + after, box, size)) {
        drop_last_character(middle);
        cut = true;
    }
    return before + middle + (cut ? "…" : "") + after;
}

bool is_entry(const learn::AnswerRecord& a) { return a.kind == learn::QuestionKind::Entry; }

// The strip's first line: the answered question and what became of it.
std::string answer_line(const learn::Feedback& f, const host::TextLabel& label) {
    const learn::AnswerRecord& a = f.answer;
    // The question is still open here, so no branch may mention a.expected. A classification card
    // keeps its question as the part that can be cut; for other kinds the given choice is what
    // gets cut.
    if (f.answer_hidden) {
        if (a.outcome == learn::Outcome::TimedOut) return "時間到！";
        if (a.kind == learn::QuestionKind::Classification) return fitted("", a.question, "不是" + a.given, label);
        return fitted("", a.given, "　不對", label);
    }
    // This part is never shortened, since fitted cuts only the question. An entry gets just a
    // verdict here, because reason_text supplies its right lines.
    std::string after;
    if (is_entry(a))
        after = a.outcome == learn::Outcome::Right ? "　分錄全對" : a.outcome == learn::Outcome::Wrong ? "　分錄有誤" : "　時間到";
    else if (a.outcome == learn::Outcome::Right)
        after = "　你選 " + a.given;
    else if (a.outcome == learn::Outcome::Wrong)
        after = "　你選 " + a.given + "，正確是 " + a.expected;
    else
        after = "　時間到，正確是 " + a.expected;
    return fitted("上一題：", a.question, after, label);
}

std::string reason_text(const learn::Feedback& f) {
    const learn::AnswerRecord& a = f.answer;
    // While the answer is hidden the layer's reasons are left out as well, since they could give
    // it away; the player gets only a prompt to try again.
    if (f.answer_hidden)
        return a.kind == learn::QuestionKind::Classification || a.outcome == learn::Outcome::TimedOut
                   ? "這張卡會留著，想一想再答"
                   : "這題還在，再想一想，選另一個答案";
    if (is_entry(a) && a.outcome != learn::Outcome::Right) return "正確分錄：" + a.expected + "。" + joined(f.reasons);
    return joined(f.reasons);
}

}  // namespace

void AnswerFeedback::created() {
    learn::begin_run(host::scene_name());
    // The callback holds a bare this, and the same pointer is the key that stop_telling takes to
    // remove it.
    learn::tell_feedback_to(this, [this](const learn::Feedback& f) { show(f); });
    Mark->set_active(false);
    Strip->set_active(false);
    if (Explain.alive()) Explain->set_active(false);
}

void AnswerFeedback::every_frame() {
    // Runs ahead of the early return, so the clock advances even when the run has ended or belongs
    // to another scene. Scaled time makes it stand still while the time scale is 0.
    learn::advance_clock(host::frame_dt() * host::time_scale());
    const learn::Run& run = learn::run();
    if (run.ended || run.stage != host::scene_name()) return;
    // misses_handed_ counts within one run. Keeping it across a restart would skip the new run's
    // first misses, so a changed start time sets it back to 0.
    if (run.started != run_started_) {  // the stage began a run of its own
        run_started_ = run.started;
        misses_handed_ = 0;
    }
    misses_handed_ = learn::prepare_miss_lines(run, misses_handed_);
}

// The layer must never call a component that is gone.
AnswerFeedback::~AnswerFeedback() { learn::stop_telling(this); }
void AnswerFeedback::destroyed() { learn::stop_telling(this); }

// Fills the strip before deciding on the explanation, so the strip is up to date whether or not
// the window opens.
void AnswerFeedback::show(const learn::Feedback& f) {
    const learn::AnswerRecord& a = f.answer;
    const bool right = a.outcome == learn::Outcome::Right;
    MarkText->text = mark_text(a.outcome);
    Mark->component<host::Image>().colour = right ? RightColour : WrongColour;
    Answer->text = answer_line(f, *Answer);
    Answer->colour = right ? RightColour : WrongColour;
    Reason->text = host::cut_to_fit(reason_text(f), Reason->object().rect(), Reason->size);
    Strip->set_active(true);
    Mark->set_active(true);
    // A scored entry opens its own window with the right entry: that is its explanation.
    const bool entry_window = is_entry(a) && a.outcome != learn::Outcome::TimedOut && form != "Review";
    if (Explain.alive() && !entry_window && flow::PlayerSettings::read().explain_after_answer) explain(f);
}

void AnswerFeedback::explain(const learn::Feedback& f) {
    const learn::AnswerRecord& a = f.answer;
    const bool right = a.outcome == learn::Outcome::Right;
    ExplainMarkText->text = mark_text(a.outcome);
    ExplainMark->component<host::Image>().colour = right ? RightColour : WrongColour;
    // The prefix for a previous question is dropped while the answer is hidden, because that
    // question is still the current one.
    ExplainQuestion->text = (f.answer_hidden ? "" : "上一題：") + a.question;
    const bool picture = f.picture != nullptr;
    ExplainPicture->set_active(picture);
    if (picture) ExplainPicture->component<host::Image>().set_sprite(f.picture);
    // The choices as they were shown, or an entry's right lines; the picture takes the left.
    std::vector<std::string> rows = f.choices;
    // No choices means an entry, whose rows come from splitting the expected answer at "；". If its
    // answer is hidden, rows stays empty and the loop below switches every row off.
    const bool entry_lines = rows.empty();
    if (entry_lines && !f.answer_hidden) rows = split(a.expected, "；");
    // Positions are centres, so rows span x 450 to 1110 beside a picture and 180 to 1100 without
    // one.
    const float centre = picture ? 780.0f : 640.0f;
    const float width = picture ? 660.0f : 920.0f;
    for (std::size_t i = 0; i < ExplainChoices.size(); ++i) {
        host::Object& row = *ExplainChoices[i];
        row.set_active(i < rows.size());
        if (i >= rows.size()) continue;
        host::Object& caption = *row.child("Text");
        row.set_position({centre, row.position().y, row.position().z});
        row.set_size({width, row.size().y});
        caption.set_position(row.position());
        caption.set_size(row.size());
        const std::string& choice = rows[i];
        // Choices are matched by their text. If (B) was given and (D) expected, (B) gets the
        // cross, (D) the tick and the others stay plain. While the answer is hidden only the wrong
        // choice is marked.
        const bool is_right = !f.answer_hidden && (entry_lines || choice == a.expected);
        const bool chosen_wrong = !right && !entry_lines && choice == a.given;
        host::TextLabel& text = caption.component<host::TextLabel>();
        text.text = is_right ? "✓ " + choice + (entry_lines ? "" : right ? "　你答對了" : "　正確答案")
                    : chosen_wrong ? "× " + choice + "　你的選擇"
                                   : choice;
        text.colour = is_right || chosen_wrong ? host::Colour{255, 255, 255, 255} : PlainTextColour;
        row.component<host::Image>().colour = is_right ? RightColour : chosen_wrong ? WrongColour : PlainColour;
    }
    ExplainReason->text = host::cut_to_fit(reason_text(f), ExplainReason->object().rect(), ExplainReason->size);
    Explain->set_active(true);
    // An answer arriving while the window is open refills it without a second hold, because
    // Continue releases only once.
    if (!explaining_ && Pause.alive()) Pause->hold();
    explaining_ = true;
}

void AnswerFeedback::Continue() {
    // A press with the window shut must do nothing, or it would release a pause this component
    // never held.
    if (!explaining_) return;
    explaining_ = false;
    Explain->set_active(false);
    if (Pause.alive()) Pause->release();
}

namespace {
const host::Registration<AnswerFeedback> kAnswerFeedback("AnswerFeedback", [](auto& c) {
    c.field("form", &AnswerFeedback::form);
    c.field("Mark", &AnswerFeedback::Mark).field("MarkText", &AnswerFeedback::MarkText);
    c.field("Strip", &AnswerFeedback::Strip).field("Answer", &AnswerFeedback::Answer);
    c.field("Reason", &AnswerFeedback::Reason);
    c.field("Explain", &AnswerFeedback::Explain).field("ExplainMark", &AnswerFeedback::ExplainMark);
    c.field("ExplainMarkText", &AnswerFeedback::ExplainMarkText);
    c.field("ExplainQuestion", &AnswerFeedback::ExplainQuestion).field("ExplainPicture", &AnswerFeedback::ExplainPicture);
    c.field("ExplainChoices", &AnswerFeedback::ExplainChoices).field("ExplainReason", &AnswerFeedback::ExplainReason);
    c.field("Pause", &AnswerFeedback::Pause);
    c.field("RightColour", &AnswerFeedback::RightColour).field("WrongColour", &AnswerFeedback::WrongColour);
    c.field("PlainColour", &AnswerFeedback::PlainColour).field("PlainTextColour", &AnswerFeedback::PlainTextColour);
    c.routine("Continue", &AnswerFeedback::Continue);
    // The learning layer's state lives outside the component, so it is cleared through the host's
    // reset hook.
    c.on_reset([] { learn::reset(); });
});
}  // namespace
