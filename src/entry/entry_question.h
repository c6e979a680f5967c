// entry/entry_question.h — a journal entry stage's question as the learning layer keeps it: the
// entry's text, its right lines (debit lines first) and the rule behind each line.
#pragma once

#include <string>

#include "entry/entry_stage.h"
#include "learn/question.h"
#include "learn/reasons.h"

namespace entry {

template <class Stage>
learn::Question entry_question(const typename Stage::Row& row) {
    learn::Question q;
    q.kind = learn::QuestionKind::Entry;
    q.item = learn::entry_item(Stage::kTable, row.No());
    q.question = row.Questiontitle();
    q.category = "分錄";
    for (const bool debit : {true, false})
        for (int line = 0; line < Stage::kLines; ++line) {
            const std::string& account = item_of<Stage>(row, line);
            if (account == kNoAccount || status_of<Stage>(row, line) != (debit ? "J" : "D")) continue;
            if (!q.expected.empty()) q.expected += "；";
            q.expected += std::string(debit ? "借：" : "貸：") + account + " " + amount_of<Stage>(row, line);
            if (!q.reason.empty()) q.reason += "；";
            q.reason += learn::entry_line_rule(account, debit);
        }
    return q;
}

}  // namespace entry
