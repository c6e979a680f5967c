// learn/history_store.h — every answer, and every play of a stage, kept in the save.
//
// The tables (answers, stage_plays) live in settings.db and go through the host's one Save
// (host/save.h), like every other family's records: the same folder lock, transactions,
// retries and reset. The history adds its tables and their versions to the game's SaveSchema:
//   0   a save from before the history (only `score`)
//   1   the answers and the plays
//   2   an exam question left blank is recorded as unanswered, not as a wrong answer: the
//       answers of older saves are marked so, and a play counts its blanks apart
// A save the Save does not write (another game's, a read-only folder) is read and never
// written; one it cannot read keeps the records in memory for the run.
//
// Unanswered records are kept as what they are: in recent(), never as an answer (not in the
// tallies, the accuracy of a play or the items waiting for review).
//
// Reading: recent(N) for automation, the items that wait for review, the plays of each stage,
// mastery per category and answers per day for the records page.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "learn/answer_record.h"

namespace host {
class Save;
}

namespace learn {

inline constexpr int kHistorySchema = 2;

struct StagePlay {
    std::string stage;
    int right = 0, wrong = 0, timeouts = 0;
    double seconds = 0;
    int coins = 0;
    bool cleared = false;
    int unanswered = 0;  // an exam's blanks: not answers, so not in its accuracy
};

struct StageProgress {
    int best_accuracy = -1;  // percent; -1 when never played
    bool cleared = false;
};

struct Tally {
    int answers = 0, right = 0;
};

// What review needs of an item: its latest answer and the right answers since its last miss.
struct ItemState {
    AnswerRecord last;
    bool missed = false;
    int right_since_miss = 0;
    bool waits_for_review() const { return missed && right_since_miss < 2; }
};

class HistoryStore {
public:
    // Reads what the save holds; every record goes through it.
    explicit HistoryStore(host::Save& save);
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // False when the row will not reach the file (it still counts for this run); the save
    // tells the player.
    bool record(const AnswerRecord& answer);
    bool record_play(const StagePlay& play);

    // At most kRecentKept: older answers live only in the file and in the tallies.
    static constexpr std::size_t kRecentKept = 1000;
    std::vector<AnswerRecord> recent(int count) const;
    // Items missed and not since answered right twice in a row, oldest miss first.
    std::vector<ItemState> review_items() const;
    std::map<std::string, StageProgress> progress() const;
    std::map<std::string, Tally> by_category() const;
    // The last `days` days that have answers, oldest first: "2026-12-24" → tally.
    std::vector<std::pair<std::string, Tally>> by_day(int days) const;
    // Forgets every answer and play in memory, once the save's reset has cleared them.
    void forget();

private:
    void remember(const AnswerRecord& answer);
    void remember_play(const StagePlay& play);

    host::Save& save_;
    // What the pages ask of this save, kept up to date as answers come, so that reading never
    // waits on the disk and memory does not grow with every answer.
    std::deque<AnswerRecord> recent_;
    std::map<std::string, Tally> by_category_;
    std::map<std::string, Tally> by_day_;
    std::map<std::string, StageProgress> progress_;  // by stage, folded from its plays
    std::map<std::string, ItemState> items_;
    std::vector<std::string> item_order_;
};

}  // namespace learn
