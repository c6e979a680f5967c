#include "timed/progress_label.h"

#include <algorithm>
#include <string>

namespace timed {

void show_progress(host::TextLabel& label, const ProgressWords& words, int n, int goal) {
    const int shown = std::clamp(n, words.lowest, std::max(goal, words.lowest));
    label.text = std::string(words.before) + std::to_string(shown) + " / " + std::to_string(goal) + std::string(words.after);
}

}  // namespace timed
