/*
 * Runs a question's countdown on TimeInt: SecCountDown + 1 marks a fresh question, each tick takes
 * one off, and 0 ends it as a miss. created must size LastR before first_frame marks a slot and
 * starts the repeating timer. From then on ToQ and timer both advance t, refill TimeInt and draw
 * the next slot, while every_frame corrects the label between ticks.
 */
#include "timed/countdown.h"

#include <algorithm>

#include "flow/counters.h"
#include "flow/player_settings.h"
#include "host/clock.h"
#include "host/object.h"
#include "host/random_draw.h"
#include "host/registry.h"
#include "host/scenes.h"
#include "learn/learning.h"

// LastR is static and outlives the object, so refilling it here drops an earlier visit's marks;
// the max keeps a negative N from becoming a huge size.
void CountDownTime::created() { LastR.assign(static_cast<std::size_t>(std::max(N, 0)), false); }

bool CountDownTime::follow_timer_setting() {
    // Taken once, while still -1: lengthening then starts from the scene's value at every tick,
    // not from an already lengthened one.
    if (standard_seconds_ < 0) standard_seconds_ = SecCountDown;
    SecCountDown = flow::countdown_seconds(standard_seconds_);
    const bool off = flow::timer_off();
    if (AnsUnit.alive()) AnsUnit->set_active(!off);
    if (AnsCaption.alive()) AnsCaption->set_active(!off);
    if (off && AnsTime.alive()) AnsTime->text = flow::kNoTimeLimit;
    return off;
}

void CountDownTime::first_frame() {
    const bool off = follow_timer_setting();
    t = 1;
    TimeInt = SecCountDown + 1;
    if (!off && AnsTime.alive() && SecCountDown != standard_seconds_) AnsTime->text = std::to_string(SecCountDown);
    // Needs N of at least 2. Slot 0 can come up only in later draws, which start from 0.
    RanNum = host::random_range(1, N - 1);
    LastR.at(static_cast<std::size_t>(RanNum)) = true;
    host::start_repeating(*this, "timer");
}

void CountDownTime::every_frame() { show_fresh_seconds(); }

void CountDownTime::show_fresh_seconds() {
    if (TimeInt != SecCountDown + 1 || flow::timer_off() || !AnsTime.alive()) return;
    // The length its first tick will give it, a timer chosen meanwhile included.
    const int seconds = standard_seconds_ < 0 ? SecCountDown : flow::countdown_seconds(standard_seconds_);
    const std::string fresh = std::to_string(seconds);
    if (AnsTime->text != fresh) AnsTime->text = fresh;
}

void CountDownTime::draw_next_slot() {
    // With fewer than twenty slots a stage can use them all up: start the marks afresh rather
    // than draw for ever.
    if (std::find(LastR.begin(), LastR.end(), false) == LastR.end()) std::fill(LastR.begin(), LastR.end(), false);
    do {
        RanNum = host::random_range(0, N - 1);
    } while (LastR.at(static_cast<std::size_t>(RanNum)));
    LastR.at(static_cast<std::size_t>(RanNum)) = true;
}

void CountDownTime::ToQ() {
    t = t + 1;
    flow::add_score_point();
    TimeInt = SecCountDown + 1;
    // t starts at 1, so it reaches 21 as the twentieth question ends.
    if (t > 20) {
        host::load_scene("S4_StageClear");
        return;
    }
    draw_next_slot();
}

void CountDownTime::timer() {
    const int before = SecCountDown;
    if (follow_timer_setting()) return;
    // A question that has not ticked yet takes a timer chosen meanwhile (the first play's offer
    // holds the first question before its first tick); unchanged settings change nothing here.
    if (TimeInt == before + 1 && SecCountDown != before) TimeInt = SecCountDown + 1;
    // If the setting raises 20 to 40, a fresh 21 has just become 41 and now shows 40, while a
    // question at 8 goes on to 7.
    TimeInt = TimeInt - 1;
    AnsTime->text = std::to_string(TimeInt);
    if (TimeInt != 0) return;
    MorvANE->set_active(true);
    learn::timed_out();
    // Refilled before the label call, which returns early unless TimeInt is SecCountDown + 1 and
    // would leave 0 on show.
    TimeInt = SecCountDown + 1;
    show_fresh_seconds();
    HPPointScript->bad_point = HPPointScript->bad_point + 1;
    t = t + 1;
    if (t > 20) {
        host::load_scene("S4_StageClear");
        return;
    }
    draw_next_slot();
}

void CountDownTime::RestTimeInt() { TimeInt = SecCountDown + 1; }

void TimeUP::every_frame() {
    time_int = time_int + 1;
    if (time_int >= TimeToClose) {
        // Back to 0 so that the next showing gets its full count; with TimeToClose at 60, the
        // sixtieth active frame closes the panel.
        time_int = 0;
        on_close();
        Morvane->set_active(false);
    }
}

namespace {
const host::Registration<CountDownTime> kCountDownTime("CountDownTime", [](auto& c) {
    c.field("HPPointScript", &CountDownTime::HPPointScript).field("RanNum", &CountDownTime::RanNum);
    c.field("N", &CountDownTime::N).field("t", &CountDownTime::t).field("TimeInt", &CountDownTime::TimeInt);
    c.field("SecCountDown", &CountDownTime::SecCountDown).field("AnsTime", &CountDownTime::AnsTime);
    c.field("MorvANE", &CountDownTime::MorvANE).field("AnsUnit", &CountDownTime::AnsUnit);
    c.field("AnsCaption", &CountDownTime::AnsCaption);
    c.static_field("LastR", &CountDownTime::LastR);
    c.routine("ToQ", &CountDownTime::ToQ).routine("timer", &CountDownTime::timer);
    c.routine("RestTimeInt", &CountDownTime::RestTimeInt);
});
const host::Registration<TimeUP> kTimeUP("TimeUP", [](auto& c) { describe_time_up(c); });
}  // namespace
