#include "learn/history_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace learn {

const char* outcome_name(Outcome outcome) {
    switch (outcome) {
    case Outcome::Right: return "right";
    case Outcome::Wrong: return "wrong";
    case Outcome::TimedOut: return "timeout";
    }
    return "wrong";
}

const char* outcome_word(Outcome outcome) {
    switch (outcome) {
    case Outcome::Right: return "答對";
    case Outcome::Wrong: return "答錯";
    case Outcome::TimedOut: return "時間到";
    }
    return "答錯";
}

const char* kind_name(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::Classification: return "classification";
    case QuestionKind::Direction: return "direction";
    case QuestionKind::Entry: return "entry";
    case QuestionKind::Panel: return "panel";
    case QuestionKind::Cell: return "cell";
    }
    return "panel";
}

namespace {

Outcome outcome_from(const std::string& name) {
    if (name == "right") return Outcome::Right;
    if (name == "timeout") return Outcome::TimedOut;
    return Outcome::Wrong;
}

QuestionKind kind_from(const std::string& name) {
    if (name == "direction") return QuestionKind::Direction;
    if (name == "entry") return QuestionKind::Entry;
    if (name == "panel") return QuestionKind::Panel;
    if (name == "cell") return QuestionKind::Cell;
    return QuestionKind::Classification;
}

std::string text_at(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void bind(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

const char* kCreate =
    "CREATE TABLE IF NOT EXISTS answers (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, stage TEXT NOT NULL,"
    " kind TEXT NOT NULL, item TEXT NOT NULL, question TEXT NOT NULL, given TEXT NOT NULL,"
    " expected TEXT NOT NULL, outcome TEXT NOT NULL, seconds REAL NOT NULL, category TEXT NOT NULL,"
    " reason TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS stage_plays (id INTEGER PRIMARY KEY, stage TEXT NOT NULL, right INTEGER NOT NULL,"
    " wrong INTEGER NOT NULL, timeouts INTEGER NOT NULL, seconds REAL NOT NULL, coins INTEGER NOT NULL,"
    " cleared INTEGER NOT NULL);";

std::string local_day(std::int64_t at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm parts{};
    localtime_r(&t, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

}  // namespace

HistoryStore::HistoryStore(const std::string& data_dir) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    open((std::filesystem::path(data_dir) / "settings.db").string());
}

HistoryStore::~HistoryStore() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(insert_play_);
    if (db_) sqlite3_close(db_);
}

void HistoryStore::fail(const std::string& what) {
    error_ = what;
    sqlite3_finalize(insert_);
    sqlite3_finalize(insert_play_);
    insert_ = insert_play_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

void HistoryStore::open(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) return fail("無法開啟存檔，作答紀錄只留到這次結束");
    sqlite3_busy_timeout(db_, 0);
    sqlite3_stmt* version = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW)
        found_version_ = sqlite3_column_int(version, 0);
    sqlite3_finalize(version);
    if (found_version_ > kHistorySchema) {
        refused_ = true;
        return fail("存檔來自較新版本的遊戲，這個版本不會改動它：這次的進度與作答紀錄不會儲存");
    }
    // The version moves to 1 in the same transaction that adds the tables, so a save is either
    // the old one or the migrated one. A save already migrated is not written again: the first
    // write to a fresh log forces it to the disk, which a start that changes nothing need not wait for.
    const std::string migrate = std::string("BEGIN IMMEDIATE;") + kCreate + "PRAGMA user_version=" +
                                std::to_string(kHistorySchema) + "; COMMIT;";
    const bool current = found_version_ == kHistorySchema && has_tables();
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        (!current && sqlite3_exec(db_, migrate.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) ||
        sqlite3_prepare_v2(db_,
                           "INSERT INTO answers (at, stage, kind, item, question, given, expected, outcome, seconds,"
                           " category, reason) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                           -1, &insert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_,
                           "INSERT INTO stage_plays (stage, right, wrong, timeouts, seconds, coins, cleared)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           -1, &insert_play_, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail("存檔無法使用，作答紀錄只留到這次結束");
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT at, stage, kind, item, question, given, expected, outcome, seconds, category, reason"
                       " FROM answers ORDER BY id",
                       -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        remember({sqlite3_column_int64(s, 0), text_at(s, 1), kind_from(text_at(s, 2)), text_at(s, 3), text_at(s, 4),
                  text_at(s, 5), text_at(s, 6), outcome_from(text_at(s, 7)), sqlite3_column_double(s, 8),
                  text_at(s, 9), text_at(s, 10)});
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db_, "SELECT stage, right, wrong, timeouts, seconds, coins, cleared FROM stage_plays ORDER BY id",
                       -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW)
        plays_.push_back({text_at(s, 0), sqlite3_column_int(s, 1), sqlite3_column_int(s, 2), sqlite3_column_int(s, 3),
                          sqlite3_column_double(s, 4), sqlite3_column_int(s, 5), sqlite3_column_int(s, 6) != 0});
    sqlite3_finalize(s);
}

bool HistoryStore::has_tables() {
    sqlite3_stmt* s = nullptr;
    int found = 0;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('answers', 'stage_plays')",
                           -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        found = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return found == 2;
}

void HistoryStore::remember(const AnswerRecord& answer) {
    recent_.push_back(answer);
    if (recent_.size() > kRecentKept) recent_.pop_front();
    const bool right = answer.outcome == Outcome::Right;
    if (answer.kind == QuestionKind::Classification || answer.kind == QuestionKind::Direction) {
        Tally& t = by_category_[answer.category];
        ++t.answers;
        if (right) ++t.right;
    }
    Tally& day = by_day_[local_day(answer.at)];
    ++day.answers;
    if (right) ++day.right;
    auto [it, fresh] = items_.try_emplace(answer.item);
    if (fresh) item_order_.push_back(answer.item);
    ItemState& state = it->second;
    state.last = answer;
    if (answer.outcome == Outcome::Right) {
        ++state.right_since_miss;
    } else {
        state.missed = true;
        state.right_since_miss = 0;
    }
}

bool HistoryStore::record(const AnswerRecord& answer) {
    remember(answer);
    if (!db_) return false;
    sqlite3_reset(insert_);
    sqlite3_bind_int64(insert_, 1, answer.at);
    bind(insert_, 2, answer.stage);
    bind(insert_, 3, kind_name(answer.kind));
    bind(insert_, 4, answer.item);
    bind(insert_, 5, answer.question);
    bind(insert_, 6, answer.given);
    bind(insert_, 7, answer.expected);
    bind(insert_, 8, outcome_name(answer.outcome));
    sqlite3_bind_double(insert_, 9, answer.seconds);
    bind(insert_, 10, answer.category);
    bind(insert_, 11, answer.reason);
    const bool written = sqlite3_step(insert_) == SQLITE_DONE;
    sqlite3_reset(insert_);
    return written;
}

bool HistoryStore::record_play(const StagePlay& play) {
    plays_.push_back(play);
    if (!db_) return false;
    sqlite3_reset(insert_play_);
    bind(insert_play_, 1, play.stage);
    sqlite3_bind_int(insert_play_, 2, play.right);
    sqlite3_bind_int(insert_play_, 3, play.wrong);
    sqlite3_bind_int(insert_play_, 4, play.timeouts);
    sqlite3_bind_double(insert_play_, 5, play.seconds);
    sqlite3_bind_int(insert_play_, 6, play.coins);
    sqlite3_bind_int(insert_play_, 7, play.cleared ? 1 : 0);
    const bool written = sqlite3_step(insert_play_) == SQLITE_DONE;
    sqlite3_reset(insert_play_);
    return written;
}

std::vector<AnswerRecord> HistoryStore::recent(int count) const {
    const std::size_t n = std::min(recent_.size(), static_cast<std::size_t>(std::max(count, 0)));
    return {recent_.end() - static_cast<std::ptrdiff_t>(n), recent_.end()};
}

std::vector<ItemState> HistoryStore::review_items() const {
    std::vector<ItemState> waiting;
    for (const std::string& item : item_order_) {
        const ItemState& state = items_.at(item);
        if (state.waits_for_review()) waiting.push_back(state);
    }
    return waiting;
}

std::map<std::string, StageProgress> HistoryStore::progress() const {
    std::map<std::string, StageProgress> out;
    for (const StagePlay& play : plays_) {
        StageProgress& p = out[play.stage];
        const int answers = play.right + play.wrong + play.timeouts;
        if (answers > 0) p.best_accuracy = std::max(p.best_accuracy, play.right * 100 / answers);
        p.cleared = p.cleared || play.cleared;
    }
    return out;
}

std::map<std::string, Tally> HistoryStore::by_category() const { return by_category_; }

std::vector<std::pair<std::string, Tally>> HistoryStore::by_day(int days) const {
    std::vector<std::pair<std::string, Tally>> out(by_day_.begin(), by_day_.end());
    if (out.size() > static_cast<std::size_t>(days)) out.erase(out.begin(), out.end() - days);
    return out;
}

void HistoryStore::clear() {
    recent_.clear();
    by_category_.clear();
    by_day_.clear();
    plays_.clear();
    items_.clear();
    item_order_.clear();
    if (db_) sqlite3_exec(db_, "BEGIN; DELETE FROM answers; DELETE FROM stage_plays; COMMIT;", nullptr, nullptr, nullptr);
}

}  // namespace learn
