#include "learn/learning.h"

#include <memory>
#include <optional>

#include "flow/counters.h"
#include "flow/progress_reset.h"
#include "host/clock.h"
#include "host/guard.h"
#include "host/input.h"
#include "host/object.h"
#include "host/save.h"
#include "host/scenes.h"
#include "host/settings.h"
#include "learn/account_facts.h"

namespace learn {
namespace {
// 重設進度 clears the history's tables in the save's one transaction; the memory follows.
[[maybe_unused]] const bool kResetClearsHistory = flow::on_progress_reset([] { history().forget(); });

struct State {
    std::unique_ptr<HistoryStore> store;
    std::uint64_t store_save = 0;  // the serial of the save it reads
    std::optional<Question> asking;  // what the stage put up last, for its countdown
    std::string asking_scene;
    const void* listener_owner = nullptr;
    FeedbackListener listener;
    double clock = 0;
    Run run;
};

State& state() {
    static State s;
    return s;
}

// The calendar's clock, which tests and automation may set (host/clock.h).
std::int64_t now_seconds() { return host::wall_seconds(); }

// Answers count in the scene that began the run, and only there.
bool keeping() {
    const State& s = state();
    return !s.run.stage.empty() && s.run.stage == host::scene_name();
}

void keep(const Question& q, Outcome outcome, const std::string& given, std::vector<std::string> reasons) {
    State& s = state();
    AnswerRecord a{now_seconds(), s.run.stage, q.kind, q.item, q.question, given, q.expected,
                   outcome, s.clock, q.category, q.reason};
    s.clock = 0;
    history().record(a);  // the save tells the player when it cannot keep it
    if (!s.run.ended && s.run.stage == a.stage) s.run.answers.push_back(a);
    Feedback f;
    f.answer = a;
    f.answer_hidden = (outcome == Outcome::Wrong && q.retried_on_miss) ||
                      (outcome == Outcome::TimedOut && q.retried_on_timeout);
    f.reasons = reasons.empty() ? std::vector<std::string>{q.reason} : std::move(reasons);
    f.choices = q.choices;
    f.picture = q.picture;
    // The next question opens with no ring on any of its answers.
    host::clear_focus();
    if (s.listener) host::guarded("AnswerFeedback", "told", [&] { s.listener(f); });
}

// The hooks run inside the stages' routines: nothing here may stop one.
template <class F>
void quietly(F&& f) {
    // Covers the source call as well as keep(), since both run inside f.
    try {
        f();
    } catch (const std::exception&) {
        // A question the layer cannot read (a row the stage itself misses) goes unrecorded.
    }
}

}  // namespace

Outcome outcome_of(bool right) { return right ? Outcome::Right : Outcome::Wrong; }

void asking(Question question) {
    quietly([&] {
        State& s = state();
        s.asking = std::move(question);
        s.asking_scene = host::scene_name();
    });
}

void answered(const Question& asked, const std::string& given, Outcome outcome, std::vector<std::string> reasons) {
    quietly([&] {
        if (keeping()) keep(asked, outcome, given, std::move(reasons));
    });
}

void timed_out() {
    quietly([&] {
        const State& s = state();
        if (keeping() && s.asking && s.asking_scene == host::scene_name()) keep(*s.asking, Outcome::TimedOut, "", {});
    });
}

void begin_run(const std::string& stage) {
    State& s = state();
    s.clock = 0;
    s.run = Run{};
    s.run.stage = stage;
    s.run.coins_at_start = V::x;
    s.run.started = host::unscaled_time();
}

void tell_feedback_to(const void* owner, FeedbackListener listener) {
    State& s = state();
    s.listener_owner = owner;
    s.listener = std::move(listener);
}

void stop_telling(const void* owner) {
    State& s = state();
    if (s.listener_owner != owner) return;
    s.listener_owner = nullptr;
    s.listener = nullptr;
}
void advance_clock(double seconds) { state().clock += seconds; }

const Run& end_run(bool cleared) {
    Run& r = state().run;
    if (r.ended || r.stage.empty()) return r;
    r.ended = true;
    r.cleared = cleared;
    r.seconds = host::unscaled_time() - r.started;
    StagePlay play{r.stage, 0, 0, 0, r.seconds, V::x - r.coins_at_start, cleared};
    for (const AnswerRecord& a : r.answers) {
        if (a.outcome == Outcome::Right) ++play.right;
        if (a.outcome == Outcome::Wrong) ++play.wrong;
        if (a.outcome == Outcome::TimedOut) ++play.timeouts;
    }
    history().record_play(play);
    return r;
}

const Run& run() { return state().run; }

HistoryStore& history() {
    State& s = state();
    host::Save& save = host::settings();
    if (!s.store || s.store_save != save.serial()) {
        s.store = std::make_unique<HistoryStore>(save);
        s.store_save = save.serial();
    }
    return *s.store;
}

void reset() {
    State& s = state();
    s = State{};
    forget_account_facts();
}

}  // namespace learn
