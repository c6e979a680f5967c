// timed/progress_label.h — the "N / goal" label that shows how far a stage has come.
//
// A stage component that counts its way to a goal says so by being a timed::Counted: a timed
// quiz counts its questions ("第 3 / 20 題"), a card quiz its right answers ("答對 4 / 10"), an
// entry stage its scored entries ("完成 2 / 10 題"). ProgressLabel, beside the label, is bound
// to the object that holds the counting component (`counted`) and every frame writes that
// component's count into `label`, N kept within the count's lowest and `goal`: a stage's count
// may run past its goal in the frame that ends it (and a quiz's question number starts at 0
// before the first draw), so the label is held to the range it can mean.
//
// Failures: an object with no counting component, or a missing label, stops the frame's update
// (MissingComponent).
#pragma once

#include <string>
#include <string_view>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

namespace timed {

struct ProgressWords {
    std::string_view before;  // "第 ", "答對 ", "完成 "
    std::string_view after;   // " 題" or nothing
    int lowest = 0;           // the smallest N the label shows
};

struct Count {
    int n = 0;
    ProgressWords words;
};

class Counted {
public:
    virtual ~Counted() = default;
    virtual Count progress() const = 0;
};

// "before N / goal after", N within words.lowest and goal.
std::string progress_text(const Count& count, int goal);

}  // namespace timed

class ProgressLabel : public host::Component {
public:
    host::ObjectRef counted;
    host::ComponentRef<host::TextLabel> label;
    int goal = 10;

    void every_frame() override;
};
