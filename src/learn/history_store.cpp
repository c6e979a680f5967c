/*
 * Rebuilds the learning history by replaying the saved rows in id order, then keeps it current as
 * answers and plays come in. Loading and recording both pass through remember() and
 * remember_play(), so a reloaded history is folded by the same rules as a running one. Queries are
 * served from these folded results and do not go back to the save. The tables and their migrations
 * are registered with the game's save schema during static initialization.
 */
#include "learn/history_store.h"

#include <algorithm>
#include <cmath>

#include "host/save.h"
#include "learn/calendar.h"

namespace learn {

// These strings are stored in the answers table and read back by outcome_from(); the version 2
// migration matches on them too. Renaming one would make existing rows load as Wrong.
const char* outcome_name(Outcome outcome) {
    switch (outcome) {
    case Outcome::Right: return "right";
    case Outcome::Wrong: return "wrong";
    case Outcome::TimedOut: return "timeout";
    case Outcome::Unanswered: return "unanswered";
    }
    return "wrong";
}

const char* outcome_word(Outcome outcome) {
    switch (outcome) {
    case Outcome::Right: return "答對";
    case Outcome::Wrong: return "答錯";
    case Outcome::TimedOut: return "時間到";
    case Outcome::Unanswered: return "未作答";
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

// Text that matches none of the names, "wrong" included, becomes Wrong, so an unknown outcome
// counts as a miss and puts its item on the mistake list.
Outcome outcome_from(const std::string& name) {
    if (name == "right") return Outcome::Right;
    if (name == "timeout") return Outcome::TimedOut;
    if (name == "unanswered") return Outcome::Unanswered;
    return Outcome::Wrong;
}

QuestionKind kind_from(const std::string& name) {
    if (name == "direction") return QuestionKind::Direction;
    if (name == "entry") return QuestionKind::Entry;
    if (name == "panel") return QuestionKind::Panel;
    if (name == "cell") return QuestionKind::Cell;
    return QuestionKind::Classification;
}

// The tables' shapes at version 1, frozen: what the first history wrote.
const char* kVersion1 =
    "CREATE TABLE IF NOT EXISTS answers (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, stage TEXT NOT NULL,"
    " kind TEXT NOT NULL, item TEXT NOT NULL, question TEXT NOT NULL, given TEXT NOT NULL,"
    " expected TEXT NOT NULL, outcome TEXT NOT NULL, seconds REAL NOT NULL, category TEXT NOT NULL,"
    " reason TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS stage_plays (id INTEGER PRIMARY KEY, stage TEXT NOT NULL, right INTEGER NOT NULL,"
    " wrong INTEGER NOT NULL, timeouts INTEGER NOT NULL, seconds REAL NOT NULL, coins INTEGER NOT NULL,"
    " cleared INTEGER NOT NULL);";

// Before version 2 the mock exam kept a blank question as a wrong answer with nothing given;
// no other stage records a wrong answer without one.
const char* kVersion2 =
    "ALTER TABLE stage_plays ADD COLUMN unanswered INTEGER NOT NULL DEFAULT 0;"
    "UPDATE answers SET outcome = 'unanswered' WHERE stage = 'S2_MockExam' AND given = '' AND outcome = 'wrong';";

// The column lists here are the current shape, so stage_plays already has the unanswered column
// that kVersion2 adds to older saves. A column added later needs both a new migration and a change
// here, while kVersion1 stays as it is.
const bool kTables = [] {
    host::SaveSchema& schema = host::SaveSchema::game();
    schema.add_table({"answers", "作答紀錄",
                      "id INTEGER PRIMARY KEY, at INTEGER NOT NULL, stage TEXT NOT NULL, kind TEXT NOT NULL,"
                      " item TEXT NOT NULL, question TEXT NOT NULL, given TEXT NOT NULL, expected TEXT NOT NULL,"
                      " outcome TEXT NOT NULL, seconds REAL NOT NULL, category TEXT NOT NULL, reason TEXT NOT NULL",
                      1, host::SaveTable::Progress});
    schema.add_table({"stage_plays", "每一關的遊玩紀錄",
                      "id INTEGER PRIMARY KEY, stage TEXT NOT NULL, right INTEGER NOT NULL, wrong INTEGER NOT NULL,"
                      " timeouts INTEGER NOT NULL, seconds REAL NOT NULL, coins INTEGER NOT NULL,"
                      " cleared INTEGER NOT NULL, unanswered INTEGER NOT NULL DEFAULT 0",
                      1, host::SaveTable::Progress});
    schema.add_migration({1, kVersion1});
    schema.add_migration({kHistorySchema, kVersion2});
    return true;
}();

// Clamps before the cast, so a stored number outside int's range cannot wrap: -5 becomes 0 and
// 5,000,000,000 becomes 1,000,000,000.
int whole(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, 1'000'000'000)); }

}  // namespace

HistoryStore::HistoryStore(host::Save& save) : save_(save) {
    // Columns are read by position, so the SELECT list and the indexes below must change together.
    // The id order matters because schedules, miss counts and item_order_ each build on the
    // answers before.
    save_.read_rows("SELECT at, stage, kind, item, question, given, expected, outcome, seconds, category, reason"
                    " FROM answers ORDER BY id",
                    [&](const host::SaveRow& r) {
                        remember({r.integer(0), r.text(1), kind_from(r.text(2)), r.text(3), r.text(4), r.text(5),
                                  r.text(6), outcome_from(r.text(7)), r.real(8), r.text(9), r.text(10)});
                    });
    save_.read_rows("SELECT stage, right, wrong, timeouts, seconds, coins, cleared, unanswered FROM stage_plays ORDER BY id",
                    [&](const host::SaveRow& r) {
                        // Coins are the difference over a play and can be negative, so they are
                        // clamped to int's full range instead of going through whole(), which
                        // would turn a loss into 0.
                        remember_play({r.text(0), whole(r.integer(1)), whole(r.integer(2)), whole(r.integer(3)),
                                       r.real(4), static_cast<int>(std::clamp<std::int64_t>(r.integer(5), INT32_MIN, INT32_MAX)),
                                       r.integer(6) != 0, whole(r.integer(7))});
                    });
}

void HistoryStore::remember(const AnswerRecord& answer) {
    recent_.push_back(answer);
    // Each call adds one record, so dropping one from the front is enough to hold the limit.
    if (recent_.size() > kRecentKept) recent_.pop_front();
    if (answer.outcome == Outcome::Unanswered) return;
    const bool right = answer.outcome == Outcome::Right;
    // Entry and Cell answers match neither this test nor the Panel one below, so they count only
    // in the day's tally and in their item's state.
    if (answer.kind == QuestionKind::Classification || answer.kind == QuestionKind::Direction) {
        Tally& t = by_category_[answer.category];
        ++t.answers;
        if (right) ++t.right;
    }
    if (answer.kind == QuestionKind::Panel) {
        Tally& t = by_topic_[answer.category];
        ++t.answers;
        if (right) ++t.right;
    }
    const int day = memory::taiwan_day(answer.at);
    Tally& on_day = by_day_[day];
    ++on_day.answers;
    if (right) ++on_day.right;
    // The insertion tells whether the item is new, so item_order_ gets each item once, at its
    // first answer.
    auto [it, fresh] = items_.try_emplace(answer.item);
    if (fresh) item_order_.push_back(answer.item);
    ItemState& state = it->second;
    // A new item passes nullopt, which makes after() start a schedule; a known one advances the
    // schedule left by its previous answer.
    state.schedule = memory::after(fresh ? std::nullopt : std::optional{state.schedule}, {day, answer.outcome});
    if (answer.stage == kReviewStage) state.reviewed_day = day;
    state.last = answer;
    // missed is never cleared, so the count alone takes an item off the mistake list. Wrong,
    // right, right gives counts of 0, 1, 2 and the item leaves; another wrong sets the count back
    // to 0 and it returns.
    if (answer.outcome == Outcome::Right) {
        ++state.right_since_miss;
    } else {
        state.missed = true;
        state.right_since_miss = 0;
    }
}

bool HistoryStore::record(const AnswerRecord& answer) {
    remember(answer);
    return save_.append("answers", {{"at", answer.at},
                                    {"stage", answer.stage},
                                    {"kind", kind_name(answer.kind)},
                                    {"item", answer.item},
                                    {"question", answer.question},
                                    {"given", answer.given},
                                    {"expected", answer.expected},
                                    {"outcome", outcome_name(answer.outcome)},
                                    {"seconds", answer.seconds},
                                    {"category", answer.category},
                                    {"reason", answer.reason}});
}

// A stage's best and whether it was cleared are all the pages ask of its plays: one entry a
// stage, however many times it is played.
void HistoryStore::remember_play(const StagePlay& play) {
    StageProgress& p = progress_[play.stage];
    const int answers = play.right + play.wrong + play.timeouts;
    // A play without answers, such as an exam left wholly blank, leaves the best as it was, still
    // -1 if there is none. The division rounds down: 2 right of 3 is 66.
    if (answers > 0) p.best_accuracy = std::max(p.best_accuracy, play.right * 100 / answers);
    p.cleared = p.cleared || play.cleared;
}

bool HistoryStore::record_play(const StagePlay& play) {
    remember_play(play);
    return save_.append("stage_plays", {{"stage", play.stage},
                                        {"right", std::int64_t{play.right}},
                                        {"wrong", std::int64_t{play.wrong}},
                                        {"timeouts", std::int64_t{play.timeouts}},
                                        {"seconds", play.seconds},
                                        {"coins", std::int64_t{play.coins}},
                                        {"cleared", std::int64_t{play.cleared ? 1 : 0}},
                                        {"unanswered", std::int64_t{play.unanswered}}});
}

std::vector<AnswerRecord> HistoryStore::recent(int count) const {
    // Limits the count to what is held before any iterator arithmetic: 50 asked with 12 kept gives
    // 12, and a negative count gives none. The result runs from oldest to newest.
    const std::size_t n = std::min(recent_.size(), static_cast<std::size_t>(std::max(count, 0)));
    return {recent_.end() - static_cast<std::ptrdiff_t>(n), recent_.end()};
}

std::vector<ItemState> HistoryStore::review_items() const {
    std::vector<ItemState> waiting;
    // items_ is sorted by item name, so the walk follows item_order_ to give the order of first
    // answers. at() relies on remember() adding to both containers together.
    for (const std::string& item : item_order_) {
        const ItemState& state = items_.at(item);
        if (state.waits_for_review()) waiting.push_back(state);
    }
    return waiting;
}

double ItemState::recall_at(std::int64_t now) const {
    // If the clock has been set back before the last answer, the elapsed time is taken as 0, which
    // gives a recall of 1. Fractions of a day count here, unlike in the schedule: 43,200 seconds
    // is 0.5.
    const double days = static_cast<double>(std::max<std::int64_t>(0, now - last.at)) / 86400.0;
    return memory::recall(days, schedule.state.stability);
}

std::vector<ItemState> HistoryStore::due_items(std::int64_t now) const {
    const int today = memory::taiwan_day(now);
    // Holds pointers into items_ so that sorting moves no whole states; they stay valid because
    // nothing here changes the map.
    std::vector<std::pair<double, const ItemState*>> due;
    for (const std::string& item : item_order_) {
        const ItemState& state = items_.at(item);
        if (state.due(today)) due.emplace_back(state.recall_at(now), &state);
    }
    // Compares recall alone, since comparing whole pairs would settle ties by pointer address. The
    // stable sort keeps equal recalls in the order of first answers.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ItemState> out;
    out.reserve(due.size());
    for (const auto& [recall, state] : due) out.push_back(*state);
    return out;
}

// An item missed in review, or right only once since its miss, is still due and is not counted.
// reviewed_day holds just the latest review, so an earlier day leaves out items reviewed again
// since.
int HistoryStore::reviewed_on(int day) const {
    int done = 0;
    for (const auto& [item, state] : items_)
        if (state.reviewed_day == day && !state.due(day)) ++done;
    return done;
}

std::vector<int> HistoryStore::due_forecast(int day, int days) const {
    std::vector<int> out(static_cast<std::size_t>(std::max(days, 0)), 0);
    // With days at 0 or below there is no first slot for the overdue items to go into.
    if (out.empty()) return out;
    for (const auto& [item, state] : items_) {
        if (state.due(day)) {
            ++out[0];
            continue;
        }
        // Each item is counted at most once, on its next due day. For day 100 and 7 days, an item
        // due on 103 goes to slot 3 and one due on 107 is left out.
        const int ahead = state.schedule.due_day - day;
        if (ahead > 0 && ahead < days) ++out[static_cast<std::size_t>(ahead)];
    }
    return out;
}

std::map<std::string, StageProgress> HistoryStore::progress() const { return progress_; }

std::map<std::string, Tally> HistoryStore::by_category() const { return by_category_; }

std::vector<std::pair<std::string, Tally>> HistoryStore::by_day(int days) const {
    std::vector<std::pair<std::string, Tally>> out;
    for (const auto& [day, tally] : by_day_) out.emplace_back(date_text(day), tally);
    // by_day_ ascends by day number, so the surplus at the front is the oldest: with 10 days held
    // and 7 asked for, the first 3 go.
    if (out.size() > static_cast<std::size_t>(days)) out.erase(out.begin(), out.end() - days);
    return out;
}

void HistoryStore::forget() {
    recent_.clear();
    by_category_.clear();
    by_topic_.clear();
    by_day_.clear();
    progress_.clear();
    // Must be cleared together with item_order_: a name left there without its state would make
    // at() throw in review_items() and due_items().
    items_.clear();
    item_order_.clear();
}

}  // namespace learn
