// support/wrapped_misses.h — a run's worth of wrong answers whose questions wrap, for the
// results panel's list (drawn or not).
#pragma once

#include <string>

#include "learn/learning.h"

namespace test {

// `count` wrong answers, numbered 第1題 to 第count題, each question and reason long enough to
// take more than one line of the list; items are `item_prefix` + the answer's index.
inline void answer_wrapped_misses(int count, const std::string& item_prefix) {
    for (int asked = 0; asked < count; ++asked) {
        learn::Question q;
        q.item = item_prefix + std::to_string(asked);
        q.question = "第" + std::to_string(asked + 1) + "題：賒購辦公設備一批，約定下個月付款，這筆交易應貸記哪一個會計科目才正確";
        q.expected = "其他應付款";
        q.category = "負債";
        q.reason = "賒購的是設備而非商品，欠款記其他應付款，不記應付帳款；應付帳款只記因進貨或勞務而欠供應商的款項";
        learn::answered(q, "應付帳款", learn::Outcome::Wrong);
    }
}

}  // namespace test
