// learn/history_store.h — every answer, and every play of a stage, kept in the save.
//
// The tables live in settings.db beside the host's settings, through a connection of their
// own, with the same durability: each record is one transaction in a write-ahead log, kept when
// the game is killed. The save carries a schema version (SQLite's user_version):
//   0   a save from before the history (only `score`): the tables are added and it becomes 1
//   1   this version
//   >1  a save written by a newer game: refused, not changed in any way; open_error() says so
//       in plain Chinese and the game records nothing this run (the caller keeps the host's
//       settings from writing to it too)
// A save that cannot be opened or used keeps the records in memory for the run.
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

struct sqlite3;
struct sqlite3_stmt;

namespace learn {

inline constexpr int kHistorySchema = 1;

struct StagePlay {
    std::string stage;
    int right = 0, wrong = 0, timeouts = 0;
    double seconds = 0;
    int coins = 0;
    bool cleared = false;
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
    explicit HistoryStore(const std::string& data_dir);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    bool durable() const { return db_ != nullptr; }
    bool refused() const { return refused_; }
    const std::string& open_error() const { return error_; }
    int schema_version_found() const { return found_version_; }

    // False when the row did not reach the file (it still counts for this run).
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
    // Forgets every answer and play (the save's other settings stay).
    void clear();

private:
    void open(const std::string& file);
    void fail(const std::string& what);
    bool has_tables();
    void remember(const AnswerRecord& answer);
    void remember_play(const StagePlay& play);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* insert_play_ = nullptr;
    bool refused_ = false;
    int found_version_ = 0;
    std::string error_;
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
