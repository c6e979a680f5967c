#include "feedback/answer_feedback.h"

#include "feedback/question_sources.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"
#include "learn/learning.h"

namespace {

std::string mark_text(learn::Outcome outcome) {
    return std::string(outcome == learn::Outcome::Right ? "✓ " : "× ") + learn::outcome_word(outcome);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!out.empty()) out += "；";
        out += line;
    }
    return out;
}

}  // namespace

void AnswerFeedback::created() {
    learn::begin_run(host::scene_name(), feedback::source_for(form, panels));
    Mark->set_active(false);
    Strip->set_active(false);

}

void AnswerFeedback::every_frame() {
    learn::advance_clock(host::frame_dt() * host::time_scale());
    if (learn::latest().serial != shown_) show_latest();
    if (mark_left_ > 0 && --mark_left_ == 0) Mark->set_active(false);
}

// Beside the pressed control: inside the right end of a very wide one (clear of its centred
// caption), else right of it where nothing else can be pressed, else just above it. After a
// time-out (or where the scene asks for it), by the strip.
host::Vec3 AnswerFeedback::mark_place(const learn::Feedback& f) const {
    const host::Vec3 strip = Strip->position();
    const host::Vec2 mark = Mark->size();
    if (!f.at_control || !MarkAtControl) {
        const host::Vec2 size = Strip->size();
        const float right = strip.x + size.x / 2 - mark.x / 2 - 12;
        // A wide strip whose answer has a line of its own has room at that line's right end;
        // one with the reason beside the answer gets it above its right end; a narrow one above.
        const bool answer_line_of_its_own = Answer->object().size().x > size.x / 2;
        if (size.x >= 900 && answer_line_of_its_own) return {right, strip.y - size.y / 2 + mark.y / 2 + 4, strip.z};
        const float above = strip.y - size.y / 2 - mark.y / 2 - 4;
        return {size.x >= 900 ? right : strip.x, above, strip.z};
    }
    const float right_edge = f.at.x + f.control_size.x / 2;
    if (f.control_size.x >= 4 * mark.x) return {right_edge - mark.x / 2 - 10, f.at.y, strip.z};
    const float beside = right_edge + 10 + mark.x / 2;
    const bool free_beside = beside + mark.x / 2 <= 1270 && !host::object_under(beside - mark.x / 2, f.at.y) &&
                             !host::object_under(beside + mark.x / 2, f.at.y);
    if (free_beside) return {beside, f.at.y, strip.z};
    return {f.at.x, f.at.y - f.control_size.y / 2 - mark.y / 2 - 2, strip.z};
}

void AnswerFeedback::show_latest() {
    const learn::Feedback& f = learn::latest();
    shown_ = f.serial;
    const learn::AnswerRecord& a = f.answer;
    const bool right = a.outcome == learn::Outcome::Right;
    MarkText->text = mark_text(a.outcome);
    Mark->component<host::Image>().colour = right ? RightColour : WrongColour;
    Mark->set_position(mark_place(f));
    Mark->set_active(true);
    mark_left_ = MarkFrames;
    if (right) {
        Answer->text = "答對了！";
        Reason->text = a.kind == learn::QuestionKind::Entry ? "" : a.reason;
    } else if (f.answer_hidden && a.outcome == learn::Outcome::TimedOut) {
        Answer->text = "時間到！";
        Reason->text = "這張卡會留著，想一想再答";
    } else if (f.answer_hidden) {
        Answer->text = a.question + "不是" + a.given;
        Reason->text = "再想一想：這張卡會留著，讓你再答一次";
    } else {
        Answer->text = std::string(a.outcome == learn::Outcome::TimedOut ? "時間到！" : "") + "正確答案：" + a.expected;
        Reason->text = joined(f.reasons);
        if (Reason->text.empty()) Reason->text = "題目：" + a.question;
    }
    Answer->colour = right ? RightColour : WrongColour;
    Strip->set_active(true);
}

namespace {
const host::Registration<AnswerFeedback> kAnswerFeedback("AnswerFeedback", [](auto& c) {
    c.field("form", &AnswerFeedback::form).field("panels", &AnswerFeedback::panels);
    c.field("Mark", &AnswerFeedback::Mark).field("MarkText", &AnswerFeedback::MarkText);
    c.field("Strip", &AnswerFeedback::Strip).field("Answer", &AnswerFeedback::Answer);
    c.field("Reason", &AnswerFeedback::Reason).field("MarkFrames", &AnswerFeedback::MarkFrames);
    c.field("MarkAtControl", &AnswerFeedback::MarkAtControl);
    c.field("RightColour", &AnswerFeedback::RightColour).field("WrongColour", &AnswerFeedback::WrongColour);
    c.on_reset([] { learn::reset(); });
});
}  // namespace
