// timed/panel_quiz.cpp — the panel quiz family, written once over its traits, and Nrand.
#include "timed/panel_quiz.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "flow/counters.h"
#include "flow/player_settings.h"
#include "host/clock.h"
#include "host/failure.h"
#include "host/logging.h"
#include "host/object.h"
#include "host/random_draw.h"
#include "host/registry.h"
#include "learn/learning.h"
#include "timed/panel_key.h"
#include "timed/teacher_panels.h"

namespace timed {
namespace {

void show(host::ObjectRef& panel, bool on) {
    if (panel->active_self() != on) panel->set_active(on);
}

std::string countdown_text(int value, bool words) {
    return words ? "作答倒數:" + std::to_string(value) + "秒" : std::to_string(value);
}

std::string no_limit_text(bool words) { return words ? std::string("作答倒數:") + flow::kNoTimeLimit : flow::kNoTimeLimit; }

// A countdown start value (the seconds shown after the first tick, plus one) lengthened by the
// player's timer setting.
int lengthened(int start) { return 1 + flow::countdown_seconds(start - 1); }

}  // namespace

template <class Traits>
void PanelQuiz<Traits>::first_frame() {
    restart_base_ = time_int;
    time_int = lengthened(time_int);
    t = 1;
    if constexpr (Traits::shows_panels) {
        if (const std::optional<int> filled = refill_from_teacher_bank(Q)) {
            if (*filled == 0) return;  // nothing to ask: the player has been told, no panel shows
            N = *filled + 1;
        }
    }
    if constexpr (Traits::marks > 0) check_bound();
    RanNum = host::random_range(1, N - 1);
    if constexpr (Traits::marks > 0) {
        marks()[RanNum] = true;
        drawn_this_play_.push_back(RanNum);
    }
    if constexpr (Traits::counts_down) host::start_repeating(*this, Traits::timer_routine);
}

template <class Traits>
void PanelQuiz<Traits>::every_frame() {
    if constexpr (Traits::shows_panels) {
        if (RanNum < 1 || RanNum > Traits::panels) return;
        const std::size_t shown = RanNum - 1;
        if (Q[shown].alive()) show(Q[shown], true);
        for (std::size_t i = 0; i < Q.size(); ++i)
            if (i != shown && Q[i].alive()) show(Q[i], false);
    }
}

template <class Traits>
std::optional<learn::Question> PanelQuiz<Traits>::asked() const {
    for (const host::ObjectRef& panel : Q)
        if (panel.alive() && panel->parent()) return panel_asked(*panel->parent());
    return std::nullopt;
}

template <class Traits>
void PanelQuiz<Traits>::ToQ() {
    // The right choice's button says nothing of what it chose: it is the question's answer.
    if (const auto q = asked()) learn::answered(*q, q->expected, learn::Outcome::Right);
    t = t + 1;
    flow::add_score_point();
    restart_base_ = Traits::time_after_right;
    time_int = lengthened(Traits::time_after_right);
    show_fresh_countdown();
    end_question();
}

template <class Traits>
void PanelQuiz<Traits>::timer() {
    if (flow::timer_off()) {
        FuckingTime->text = no_limit_text(Traits::words_label);
        return;
    }
    // A question that has not ticked yet takes a timer chosen meanwhile (see CountDownTime).
    if (!ticked_) time_int = lengthened(restart_base_);
    ticked_ = true;
    time_int = time_int - 1;
    FuckingTime->text = countdown_text(time_int, Traits::words_label);
    if (time_int != 0) return;
    MorvANE->set_active(true);
    if (const auto q = asked()) learn::answered(*q, "", learn::Outcome::TimedOut);
    restart_base_ = Traits::time_after_timeout;
    time_int = lengthened(Traits::time_after_timeout);
    show_fresh_countdown();
    dataScript->Bad();
    t = t + 1;
    end_question();
}

// The next question's seconds, as its first tick will show them, from the frame it appears.
template <class Traits>
void PanelQuiz<Traits>::show_fresh_countdown() {
    ticked_ = false;
    if constexpr (Traits::counts_down) {
        if (FuckingTime.alive() && !flow::timer_off()) FuckingTime->text = countdown_text(time_int - 1, Traits::words_label);
    }
}

template <class Traits>
void PanelQuiz<Traits>::end_question() {
    if (stage_cleared()) {
        dataScript->loadclear();
        return;
    }
    if constexpr (Traits::draws_next) draw_next();
}

template <class Traits>
bool PanelQuiz<Traits>::stage_cleared() const {
    return Traits::clear_past_twenty ? t > 20 : t == 20;
}

template <class Traits>
void PanelQuiz<Traits>::draw_next() {
    if constexpr (Traits::marks > 0) {
        check_bound();
        // Without this the draw below would never end once every number is marked, which
        // the marks' run-long lifetime makes certain on a later play.
        if (none_left()) clear_earlier_plays();
        do {
            RanNum = host::random_range(1, N - 1);
        } while (marks()[RanNum]);
        marks()[RanNum] = true;
        drawn_this_play_.push_back(RanNum);
    }
}

template <class Traits>
bool PanelQuiz<Traits>::none_left() const {
    for (int n = 1; n < N; ++n)
        if (!const_cast<PanelQuiz*>(this)->marks()[n]) return false;
    return true;
}

template <class Traits>
void PanelQuiz<Traits>::clear_earlier_plays() {
    Marks& marked = marks();
    marked.fill(false);
    for (int n : drawn_this_play_) marked[n] = true;
    if (none_left()) {
        // This play has seen every number: only the question on show stays barred, so the
        // next one is at least a different panel.
        marked.fill(false);
        if (N - 1 > 1) marked[RanNum] = true;
    }
    host::log_line("題目已全部出過，重新開始抽題");
}

template <class Traits>
void PanelQuiz<Traits>::check_bound() const {
    if (N > Traits::marks)
        throw host::Failure(host::FailureKind::BadValue,
                            class_name() + ".N is " + std::to_string(N) + ", above its " +
                                std::to_string(Traits::marks) + " marks");
}

template class PanelQuiz<RannnTraits>;
template class PanelQuiz<Rannn2S1Traits>;
template class PanelQuiz<Rannn2S2Traits>;
template class PanelQuiz<RannnS2Traits>;
template class PanelQuiz<RannnS1L1Traits>;
template class PanelQuiz<Rannn2S3Traits>;
template class PanelQuiz<TopicQuizTraits>;

namespace {

// The panel fields are one array in the class but separate fields Q1..Qn in the scene files
// and for automation, so their entries are made here rather than through a member pointer.
template <class Base>
host::FieldEntry panel_field(std::size_t number) {
    const std::size_t i = number - 1;
    host::FieldEntry entry;
    entry.name = "Q";
    entry.name += std::to_string(number);  // "Q" + to_string(...) trips GCC 12's -Wrestrict in Release
    entry.read = [i](host::Component& c, const host::Value& v, const host::BindContext& ctx) {
        host::FieldCodec<host::ObjectRef>::read(v, static_cast<Base&>(c).Q[i], ctx);
    };
    entry.write = [i](const host::Component& c) {
        return host::FieldCodec<host::ObjectRef>::write(static_cast<const Base&>(c).Q[i]);
    };
    entry.label = [i](host::Component& c, const std::string& label) { static_cast<Base&>(c).Q[i].set_label(label); };
    return entry;
}

// Fields in the declared order of each class; the smaller members leave out what they lack.
template <class Quiz>
void register_panel_quiz(const std::string& name) {
    using Base = PanelQuiz<typename Quiz::traits>;
    using Traits = typename Quiz::traits;
    host::ClassInfo info;
    info.name = name;
    info.type = std::type_index(typeid(Quiz));
    info.make = [] { return std::unique_ptr<host::Component>(new Quiz()); };
    host::ClassBuilder<Base> c(info);
    c.field("dataScript", &Base::dataScript);
    if constexpr (Traits::marks > 0 && !requires { Traits::marks_per_topic; }) c.static_field("LastR", &Base::LastR);
    c.field("RanNum", &Base::RanNum).field("N", &Base::N).field("t", &Base::t);
    for (std::size_t n = 1; n <= Traits::panels; ++n) info.fields.push_back(panel_field<Base>(n));
    c.field("time_int", &Base::time_int);
    if constexpr (Traits::counts_down) {
        c.field("FuckingTime", &Base::FuckingTime).field("MorvANE", &Base::MorvANE);
        c.routine(Traits::timer_routine, &Base::timer);
    }
    c.routine("ToQ", &Base::ToQ);
    if constexpr (requires { Traits::marks_per_topic; }) {
        host::ClassBuilder<Quiz>(info).field("topic", &Quiz::topic).on_reset([] { Quiz::clear_marks(); });
    }
    host::Registry::instance().add(std::move(info));
}

const bool kRegistered = [] {
    register_panel_quiz<rannn>("rannn");
    register_panel_quiz<rannn2S1>("rannn2S1");
    register_panel_quiz<rannn2S2>("rannn2S2");
    register_panel_quiz<rannnS2>("rannnS2");
    register_panel_quiz<rannnS1L1>("rannnS1L1");
    register_panel_quiz<Rannn2S3>("Rannn2S3");
    register_panel_quiz<TopicQuiz>("TopicQuiz");
    return true;
}();

}  // namespace
}  // namespace timed

void Nrand::first_frame() {
    r = host::random_range(1, N - 1);
}

void Nrand::every_frame() {
    if (r == 1) {
        Q1->set_active(true);
        Q2->set_active(false);
    } else if (r == 2) {
        Q2->set_active(true);
        Q1->set_active(false);
    }
}

namespace {
const host::Registration<Nrand> kNrand("Nrand", [](auto& c) {
    c.field("r", &Nrand::r).field("N", &Nrand::N).static_field("LastR", &Nrand::LastR);
    c.field("Q1", &Nrand::Q1).field("Q2", &Nrand::Q2);
});
}  // namespace
