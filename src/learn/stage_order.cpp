/*
 * Looks up a stage's successor in a fixed list; the last entry and a name not in the list both
 * give S1_Stage1.
 */
#include "learn/stage_order.h"

#include <vector>

namespace learn {

std::string next_stage(const std::string& stage) {
    static const std::vector<std::string> order = {"S2_Stage1_1", "S2_Stage1_2", "S2_Stage2_1", "S2_Stage2_2",
                                                   "S2_Stage3_1", "S2_Stage3_2", "S2_Stage3_3", "S2_Stage1"};
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        if (order[i] == stage) return order[i + 1];
    return "S1_Stage1";
}

}  // namespace learn
