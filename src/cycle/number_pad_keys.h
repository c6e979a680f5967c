// cycle/number_pad_keys.h — the number pad of every cycle task: its keys as the task's routines
// (Digit0 … Digit9, Digit00, Digit000), each typing its digits through the task's own type().
//
//   class PostingTask : public host::Component, public cycle::NumberPadKeys<PostingTask> {
//       friend class cycle::NumberPadKeys<PostingTask>;
//       void type(const std::string& digits);
//   };
//   // in its registration: cycle::NumberPadKeys<PostingTask>::register_keys(c);
#pragma once

#include <string>

namespace cycle {

template <class Task>
class NumberPadKeys {
public:
    void Digit0() { press("0"); }
    void Digit1() { press("1"); }
    void Digit2() { press("2"); }
    void Digit3() { press("3"); }
    void Digit4() { press("4"); }
    void Digit5() { press("5"); }
    void Digit6() { press("6"); }
    void Digit7() { press("7"); }
    void Digit8() { press("8"); }
    void Digit9() { press("9"); }
    void Digit00() { press("00"); }
    void Digit000() { press("000"); }

    template <class Builder>
    static void register_keys(Builder& c) {
        c.routine("Digit0", &Task::Digit0).routine("Digit1", &Task::Digit1).routine("Digit2", &Task::Digit2);
        c.routine("Digit3", &Task::Digit3).routine("Digit4", &Task::Digit4).routine("Digit5", &Task::Digit5);
        c.routine("Digit6", &Task::Digit6).routine("Digit7", &Task::Digit7).routine("Digit8", &Task::Digit8);
        c.routine("Digit9", &Task::Digit9).routine("Digit00", &Task::Digit00).routine("Digit000", &Task::Digit000);
    }

private:
    void press(const std::string& digits) { static_cast<Task*>(this)->type(digits); }
};

}  // namespace cycle
