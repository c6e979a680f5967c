// timed/panel_quiz.h — the question panel quizzes: one prepared panel per question, a
// countdown per question, twenty questions to the stage-clear scene.
//
// A panel quiz's questions are scene objects (panels) in its numbered fields Q1, Q2, ...; the
// scene binds each panel's right choice to ToQ and its wrong choices to data.Bad. On its first
// frame a quiz draws a question number from 1 to N - 1; every frame it shows that panel and
// hides the others. Once a second (the repeating timer) it counts time_int down in its label
// FuckingTime; at 0 it shows the time-up panel MorvANE, charges a miss to dataScript and draws
// the next question. ToQ scores a point and draws the next question. After the twentieth
// question it calls dataScript.loadclear. The label shows the next question's seconds as soon as
// ToQ or a time-out sets them, rather than the last question's until the next tick.
//
// The marks of drawn numbers (LastR) belong to the class and last for the whole run, so a
// second play of the same quiz draws (after its first question) only numbers no earlier play
// drew. When every number is marked the marks of earlier plays are cleared and the draw goes
// on; numbers drawn in the current play stay marked, so a play never repeats a panel while it
// has others left.
//
// The six classes differ only in the traits below: how many panel fields, the bound N, the
// countdown values, the label, the clear condition and whether they count down and draw at
// all. rannnS1L1 draws and counts with no panel and no countdown; Rannn2S3 has the countdown
// alone, clears when t reaches 20 and never draws after its first frame.
//
// Nrand is a small random test: on its first frame it draws 1 or 2 and shows Q1 or Q2.
//
// Failures: an empty label, time-up panel or dataScript stops the routine at the step that
// uses it; an empty panel field is passed over. A scene value of N above the class's number of
// marks is refused with a BadValue failure before any mark is touched.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flow/health.h"
#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"
#include "learn/question.h"
#include "timed/progress_label.h"

namespace timed {

// The differences of the family, one traits type per class. Every member:
//   panels        number of panel fields Q1..Qn
//   shows_panels  the every-frame routine shows the panel of RanNum
//   N             the constructor default of the draw bound (numbers 1 .. N - 1)
//   marks         entries of LastR (0: the class keeps no marks)
//   time_start, time_after_right, time_after_timeout   time_int at creation, after ToQ, after a time-out
//   counts_down   the first frame starts the repeating timer that calls timer_routine
//   words_label   "作答倒數:" + value + "秒" rather than the digits alone
//   clear_past_twenty  stage clear when t > 20 (else when t becomes 20)
//   draws_next    ToQ and time-outs draw the next question
struct RannnTraits {
    static constexpr int panels = 73, N = 71, marks = 71;
    static constexpr int time_start = 11, time_after_right = 11, time_after_timeout = 11;
    static constexpr bool shows_panels = true, counts_down = true, words_label = true;
    static constexpr bool clear_past_twenty = true, draws_next = true;
    static constexpr const char* timer_routine = "timer";
};
struct Rannn2S1Traits : RannnTraits {
    static constexpr int N = 68, marks = 68;
};
struct Rannn2S2Traits : RannnTraits {
    static constexpr int N = 34, marks = 34;
    static constexpr int time_start = 10, time_after_right = 10, time_after_timeout = 11;
};
struct RannnS2Traits : RannnTraits {
    static constexpr int panels = 65, N = 31, marks = 31;
};
struct RannnS1L1Traits : RannnTraits {
    static constexpr int panels = 1;
    static constexpr bool shows_panels = false, counts_down = false;
};
struct Rannn2S3Traits : RannnTraits {
    static constexpr int panels = 0, N = 30, marks = 0;
    static constexpr int time_start = 10, time_after_right = 10, time_after_timeout = 10;
    static constexpr bool shows_panels = false, words_label = false;
    static constexpr bool clear_past_twenty = false, draws_next = false;
    static constexpr const char* timer_routine = "Timer";
};
// TopicQuiz, our own member: one topic of the bank per scene, 20 seconds a question (the first
// tick shows 20), and marks kept per topic, so playing one topic never uses up another's.
struct TopicQuizTraits : RannnTraits {
    static constexpr int panels = 40, N = 41, marks = 41;
    static constexpr int time_start = 21, time_after_right = 21, time_after_timeout = 21;
    static constexpr bool marks_per_topic = true;
};

template <class Traits>
class PanelQuiz : public host::Component, public Counted {
public:
    using traits = Traits;

    Count progress() const override { return {t, {"第 ", " 題", 1}}; }

    host::ComponentRef<data> dataScript;
    // Constant-initialised, so the marks exist before any registration or scene reads them.
    static inline std::array<bool, Traits::marks> LastR{};
    int RanNum = 0;
    int N = Traits::N;
    int t = 0;
    std::array<host::ObjectRef, Traits::panels> Q;  // Q[0] is the field Q1
    int time_int = Traits::time_start;
    host::ComponentRef<host::TextLabel> FuckingTime;
    host::ObjectRef MorvANE;

    void first_frame() override;
    void every_frame() override;
    void ToQ();
    void timer();

protected:
    // The question of the panel on show, for the learning layer.
    std::optional<learn::Question> asked() const;
    using Marks = std::array<bool, Traits::marks>;
    virtual Marks& marks() { return LastR; }

private:
    void show_fresh_countdown();
    void end_question();
    bool stage_cleared() const;
    void draw_next();
    bool none_left() const;
    void clear_earlier_plays();
    void check_bound() const;

    std::vector<int> drawn_this_play_;
    int restart_base_ = Traits::time_start;  // the start value of the question on show, before the setting
    bool ticked_ = false;                    // its countdown has ticked
};

extern template class PanelQuiz<RannnTraits>;
extern template class PanelQuiz<Rannn2S1Traits>;
extern template class PanelQuiz<Rannn2S2Traits>;
extern template class PanelQuiz<RannnS2Traits>;
extern template class PanelQuiz<RannnS1L1Traits>;
extern template class PanelQuiz<Rannn2S3Traits>;
extern template class PanelQuiz<TopicQuizTraits>;

}  // namespace timed

class rannn final : public timed::PanelQuiz<timed::RannnTraits> {};
class rannn2S1 final : public timed::PanelQuiz<timed::Rannn2S1Traits> {};
class rannn2S2 final : public timed::PanelQuiz<timed::Rannn2S2Traits> {};
class rannnS2 final : public timed::PanelQuiz<timed::RannnS2Traits> {};
class rannnS1L1 final : public timed::PanelQuiz<timed::RannnS1L1Traits> {};
class Rannn2S3 final : public timed::PanelQuiz<timed::Rannn2S3Traits> {};

class TopicQuiz final : public timed::PanelQuiz<timed::TopicQuizTraits> {
public:
    std::string topic;  // the bank topic of the scene's panels; its marks are its own

    static void clear_marks() { topic_marks_.clear(); }

protected:
    Marks& marks() override { return topic_marks_[topic]; }

private:
    static inline std::map<std::string, Marks> topic_marks_;
};

class Nrand : public host::Component {
public:
    int r = 0;
    int N = 3;
    static inline std::array<bool, 2> LastR{};
    host::ObjectRef Q1;
    host::ObjectRef Q2;

    void first_frame() override;
    void every_frame() override;
};
