// timed/progress_label.h — the "N / goal" label that shows how far a stage has come.
//
// show_progress() writes `before N / goal after` into a label, N kept within lowest and goal:
// "第 3 / 20 題" for a timed quiz, "答對 4 / 10" for a card quiz, "完成 2 / 10 題" for an entry
// stage. A stage's count may run past its goal in the frame that ends it (and a quiz's question
// number starts at 0 before the first draw), so the label is held to the range it can mean.
#pragma once

#include <string_view>

#include "host/ui.h"

namespace timed {

struct ProgressWords {
    std::string_view before;  // "第 ", "答對 ", "完成 "
    std::string_view after;   // " 題" or nothing
    int lowest = 0;           // the smallest N the label shows
};

void show_progress(host::TextLabel& label, const ProgressWords& words, int n, int goal);

}  // namespace timed
