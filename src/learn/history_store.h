// learn/history_store.h — every answer, and every play of a stage, kept in the save.
//
// The tables (answers, stage_plays) live in settings.db and go through the host's one Save
// (host/save.h), like every other family's records: the same folder lock, transactions,
// retries and reset. The history adds its tables and their versions to the game's SaveSchema:
//   0   a save from before the history (only `score`)
//   1   the answers and the plays
//   2   an exam question left blank is recorded as unanswered, not as a wrong answer: the
//       answers of older saves are marked so, and a play counts its blanks apart
// A save the Save does not write (another game holds the folder, a read-only folder) is read and
// never written; one it cannot read (or one from a newer game) gives an empty history. Either
// way record() still keeps each answer in memory for the run and returns false.
//
// Unanswered records are kept as what they are: in recent(), never as an answer (not in the
// tallies, the accuracy of a play or the items waiting for review).
//
// Every item answered carries its memory state (memory_model.h), rebuilt from its answers as they
// are read and updated with each new one; days are Taiwan's (calendar.h).
//
// Reading: recent(N) for automation, the mistake list, the items due for today's review and the
// days ahead, the best of each stage's plays, and for the records page and the daily goal the
// tally per account category (of the classification and direction answers only: an entry has no
// one category), per bank topic (the panels' and the exam's answers) and per day.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "learn/answer_record.h"
#include "learn/memory_model.h"

namespace host {
class Save;
}

namespace learn {

inline constexpr int kHistorySchema = 2;
// The stage name of today's review (its scene), under which its answers are kept.
inline constexpr const char* kReviewStage = "S5_Review";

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

// What review needs of an item: its latest answer, the right answers since its last miss, and
// its memory state.
struct ItemState {
    AnswerRecord last;
    bool missed = false;
    int right_since_miss = 0;
    memory::Schedule schedule;
    int reviewed_day = -1;  // the last day it was answered in today's review; -1 never
    // On the mistake list: missed and not since answered right twice in a row.
    bool waits_for_review() const { return missed && right_since_miss < 2; }
    // Due on `day`: on the mistake list, or its predicted recall has fallen to the target.
    bool due(int day) const { return waits_for_review() || schedule.due_day <= day; }
    // The chance of recalling it at `now` (seconds), from its stability and the time since.
    double recall_at(std::int64_t now) const;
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
    // The mistake list: items missed and not since answered right twice in a row, in the order
    // the items were first answered (an item keeps its place when it is missed again).
    std::vector<ItemState> review_items() const;
    // The items due at `now` (seconds), hardest first: the lowest predicted recall.
    std::vector<ItemState> due_items(std::int64_t now) const;
    // How many items were answered in today's review on `day` and are no longer due: the part
    // of the day's cap already done.
    int reviewed_on(int day) const;
    // Items falling due on each of the `days` days from `day` on; the first counts everything
    // due by then (the overdue and the mistake list too).
    std::vector<int> due_forecast(int day, int days) const;
    std::map<std::string, StageProgress> progress() const;
    std::map<std::string, Tally> by_category() const;
    // The panels' (and the exam's) right answers per bank topic.
    std::map<std::string, Tally> by_topic() const { return by_topic_; }
    // Every day with answers: Taiwan's day number → tally.
    const std::map<int, Tally>& daily() const { return by_day_; }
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
    std::map<std::string, Tally> by_topic_;
    std::map<int, Tally> by_day_;
    std::map<std::string, StageProgress> progress_;  // by stage, folded from its plays
    std::map<std::string, ItemState> items_;
    std::vector<std::string> item_order_;
};

}  // namespace learn
