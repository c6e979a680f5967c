/*
 * Keeps settings, texts and game rows in one SQLite file, with settings and texts also held in
 * memory, where reads are answered. Opening goes in order: the folder lock picks writing or
 * reading, then come the version check, the migration (when writing) and the load into memory;
 * access_ is set last, once all of it has succeeded. Settings and rows pass through queue() into
 * pending_, which commit() sends as one transaction and keeps for another try if that fails; texts
 * are written directly. Tables and migration steps must be in the schema before a Save is made,
 * since opening applies them.
 */
#include "host/save.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace host {

namespace {
// Pending writes kept through an outage; beyond them the oldest go (the player was told).
constexpr std::size_t kMostPending = 20000;

const char* kUpsertSetting =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
const char* kUpsertText =
    "INSERT INTO texts (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

std::string sqlite_error(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// The length comes from SQLite, not from a terminator, so text with a zero byte inside survives
// whole. It is asked for after the text, because fetching the text may convert the column and
// change its size. NULL reads as an empty string.
std::string column_text(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : "";
}

// A file name as the path of a file: URI, with the characters a URI gives meaning to escaped.
std::string sqlite_uri_path(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        // Bytes are escaped one at a time: a space (0x20) becomes %20, and a UTF-8 byte 0xE8
        // becomes %E8. An unescaped '?' in a folder name would end the path and start the URI's
        // parameters.
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// A save closed cleanly is all in its main file, which is then read as it lies (immutable):
// opening it the usual way, even read-only, would leave an empty log and its index behind, or
// fail in a folder that may not be written. A save with a log is open in a game now, or was
// not closed, and is read the usual way: its log files exist already.
sqlite3* open_read_only(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    const bool closed = !std::filesystem::exists(file + "-wal", ec);
    const std::string uri = "file:" + sqlite_uri_path(file) + (closed ? "?immutable=1" : "?mode=ro");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it must be closed all the
        // same; closing a null one does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 0);
    return db;
}

bool exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// *read tells a save at version 0 from a file that could not be read, since both return 0. SQLite
// opens files lazily, so a file that is no database is often first noticed here.
int user_version(sqlite3* db, bool* read) {
    sqlite3_stmt* s = nullptr;
    int found = 0;
    *read = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW;
    if (*read) found = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return found;
}

// *read is true only when the list ran to its end. A list cut short by an error would make
// existing tables look missing, and migrate() would try to create them again.
std::set<std::string> table_names(sqlite3* db, bool* read) {
    std::set<std::string> names;
    sqlite3_stmt* s = nullptr;
    *read = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &s, nullptr) == SQLITE_OK;
    int step = SQLITE_DONE;
    while (*read && (step = sqlite3_step(s)) == SQLITE_ROW) names.insert(column_text(s, 0));
    *read = *read && step == SQLITE_DONE;
    sqlite3_finalize(s);
    return names;
}

void bind_value(sqlite3_stmt* s, int index, const SaveValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(s, index, *i);
    else if (const auto* d = std::get_if<double>(&value)) sqlite3_bind_double(s, index, *d);
    else {
        const std::string& t = std::get<std::string>(value);
        // SQLITE_TRANSIENT makes SQLite take its own copy. set_text() passes strings that become
        // temporary SaveValues, gone before the statement is stepped.
        sqlite3_bind_text(s, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
}

// A trailing '*' makes the pattern a prefix: "Level*" compares five characters, so "Level12"
// matches and "Lev" does not. A lone "*" matches every key, and an empty pattern only the empty
// key. The DELETE statements in reset_progress() must follow the same rule, or memory and file
// would part.
bool matches(const std::string& pattern, const std::string& key) {
    if (!pattern.empty() && pattern.back() == '*') return key.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return key == pattern;
}
}  // namespace

// ----------------------------------------------------------------------------------------------
// The schema

SaveSchema& SaveSchema::game() {
    // Built on the first call, so code that adds tables while static objects are still being
    // initialised finds it ready, whatever the order of the source files.
    static SaveSchema schema;
    return schema;
}

bool SaveSchema::add_table(SaveTable table) {
    tables_.push_back(std::move(table));
    return true;
}

bool SaveSchema::add_migration(SaveMigration step) {
    steps_.push_back(std::move(step));
    // newest() and steps_after() rely on this ascending order. The sort is stable, so steps with
    // the same version run in the order they were added.
    std::stable_sort(steps_.begin(), steps_.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
    return true;
}

bool SaveSchema::add_progress_keys(std::string pattern) {
    progress_keys_.push_back(std::move(pattern));
    return true;
}

int SaveSchema::newest() const { return steps_.empty() ? 0 : steps_.back().version; }

// For steps 1, 2, 2 and 3 and a save at version 1, this gives both steps of version 2 and then
// step 3.
std::vector<SaveMigration> SaveSchema::steps_after(int version) const {
    std::vector<SaveMigration> out;
    for (const SaveMigration& s : steps_)
        if (s.version > version) out.push_back(s);
    return out;
}

bool SaveSchema::is_progress_key(const std::string& key) const {
    return std::any_of(progress_keys_.begin(), progress_keys_.end(), [&](const auto& p) { return matches(p, key); });
}

// The host's own tables, in every schema: the settings and the texts.
namespace {
// These tables are not in schema_.tables(), so reset_progress() never empties them whole; it
// deletes from the settings only the keys that match a progress pattern.
const std::vector<SaveTable>& host_tables() {
    static const std::vector<SaveTable> tables = {
        {"settings", "設定與金幣", "key TEXT PRIMARY KEY, value INTEGER NOT NULL", 0, SaveTable::Kept},
        {"texts", "這台電腦的資料", "key TEXT PRIMARY KEY, value TEXT NOT NULL", 0, SaveTable::Kept},
    };
    return tables;
}
}  // namespace

// ----------------------------------------------------------------------------------------------
// Rows

std::int64_t SaveRow::integer(int column) const { return sqlite3_column_int64(row_, column); }
double SaveRow::real(int column) const { return sqlite3_column_double(row_, column); }
std::string SaveRow::text(int column) const { return column_text(row_, column); }

// ----------------------------------------------------------------------------------------------
// Opening

Save::Save(const std::string& data_dir, Reporter reporter, const SaveSchema& schema)
    : reporter_(std::move(reporter)), schema_(schema) {
    // Numbers the saves made in this process from 1, so that a later Save can be told from an
    // earlier one even at the same address.
    static std::uint64_t made = 0;
    serial_ = ++made;
    std::error_code ec;
    // A failure here is not reported on its own: the folder then fails the access check in
    // take_folder_lock(), and the run goes on as read-only.
    std::filesystem::create_directories(data_dir, ec);
    const std::string file = (std::filesystem::path(data_dir) / "settings.db").string();
    switch (take_folder_lock(data_dir)) {
    case Lock::Ours:
        open_for_writing(file);
        break;
    case Lock::Taken:
        report(SaveProblem::InUse, "", "another game is using " + data_dir + "; this run reads the save and writes nothing");
        open_for_reading(file);
        break;
    case Lock::Unavailable:
        report(SaveProblem::LockUnavailable, "",
               "cannot lock " + data_dir + "/settings.lock (" + std::strerror(errno) + "); this run writes nothing");
        open_for_reading(file);
        break;
    case Lock::ReadOnlyFolder:
        report(SaveProblem::ReadOnly, "", data_dir + " cannot be written; this run reads the save and writes nothing");
        open_for_reading(file);
        break;
    }
}

Save::~Save() {
    // The last try for writes that earlier commits could not save; what fails here is lost with
    // the object. The lock is released last, so another game cannot start writing while this one
    // still has the database open.
    if (!pending_.empty()) commit();
    close_database();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

// The lock is advisory, on a file of its own (the database's own locks belong to SQLite). Only a
// regular file this game has locked counts: a folder named settings.lock, or a lock file that
// will not open, is a lock nobody can prove to hold, so nobody writes.
Save::Lock Save::take_folder_lock(const std::string& data_dir) {
    if (::access(data_dir.c_str(), W_OK) != 0) return Lock::ReadOnlyFolder;
    const std::string lock_file = (std::filesystem::path(data_dir) / "settings.lock").string();
    // O_NOFOLLOW refuses a symbolic link in place of the lock file, and O_CLOEXEC keeps a program
    // started by the game from inheriting the descriptor and holding the lock after the game has
    // ended.
    lock_fd_ = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lock_fd_ < 0) return errno == EROFS ? Lock::ReadOnlyFolder : Lock::Unavailable;
    // LOCK_NB returns at once instead of waiting for the other game to end.
    if (::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0) return Lock::Ours;
    // close() may change errno, yet the constructor puts it into its message for Unavailable, so
    // it is saved and set again.
    const int error = errno;
    ::close(lock_fd_);
    lock_fd_ = -1;
    errno = error;
    return error == EWOULDBLOCK ? Lock::Taken : Lock::Unavailable;
}

bool Save::check_version(const std::string& file) {
    bool read = false;
    found_version_ = user_version(db_, &read);
    if (!read) {
        report(SaveProblem::Unreadable, "", "cannot read " + file + ": " + sqlite_error(db_));
        return false;
    }
    // Older versions pass here for readers too. A writer migrates them next, while a reader takes
    // them as they are, which is why read_settings() looks for each table before selecting from
    // it.
    if (found_version_ <= schema_.newest()) return true;
    report(SaveProblem::Newer, "", file + " has schema version " + std::to_string(found_version_) + ", newer than " +
                                       std::to_string(schema_.newest()) + "; left untouched");
    return false;
}

// Each early return leaves access_ unset and the stored values unread or closed off, so the game
// starts as with an empty save. A missing file is normal and silent; one that exists but will not
// open is reported.
void Save::open_for_reading(const std::string& file) {
    db_ = open_read_only(file);
    if (!db_) {
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) report(SaveProblem::Unreadable, "", "cannot open " + file + " to read it");
        return;  // no save yet: nothing to show
    }
    if (!check_version(file)) return close_database();
    if (!read_settings()) {
        report(SaveProblem::Unreadable, "", "cannot read " + file + ": " + sqlite_error(db_));
        return close_database();
    }
    access_ = Access::ReadsOnly;
}

void Save::open_for_writing(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the connection is closed.
        const std::string why = sqlite_error(db_);
        close_database();
        return report(SaveProblem::Unreadable, "", "cannot open " + file + ": " + why);
    }
    // A lock held by another program must never freeze the game: a busy write fails at once
    // and is retried later.
    sqlite3_busy_timeout(db_, 0);
    // SQLite may open a write-protected file read-only without an error, although writing was
    // asked for. Asking here moves the run over to the reading path before the first write fails.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close_database();
        report(SaveProblem::ReadOnly, "", file + " cannot be written; this run reads it and writes nothing");
        return open_for_reading(file);
    }
    if (!check_version(file)) return close_database();
    if (!exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") || !migrate(file) || !read_settings()) {
        report(SaveProblem::Unreadable, "", "cannot use " + file + ": " + sqlite_error(db_));
        return close_database();
    }
    access_ = Access::Writes;
}

// Brings the save to the newest version in one transaction, and makes again, empty, any table
// that should be there and is not. A current save is only read.
bool Save::migrate(const std::string& file) {
    bool read = false;
    const std::set<std::string> present = table_names(db_, &read);
    if (!read) return false;
    const std::vector<SaveMigration> steps = schema_.steps_after(found_version_);
    std::vector<const SaveTable*> all;
    for (const SaveTable& t : host_tables()) all.push_back(&t);
    for (const SaveTable& t : schema_.tables()) all.push_back(&t);
    std::vector<const SaveTable*> missing;
    for (const SaveTable* t : all)
        if (!present.count(t->name)) missing.push_back(t);
    if (steps.empty() && missing.empty()) return true;

    // Takes the write lock at the start, so a busy database is refused before any step has run
    // rather than halfway through.
    if (!exec(db_, "BEGIN IMMEDIATE")) return false;
    bool done = true;
    // The host's own tables came before any version: a save from then may lack one, silently.
    for (const SaveTable* t : missing)
        if (t->since == 0 && found_version_ == 0) done = done && exec(db_, "CREATE TABLE " + t->name + " (" + t->columns + ")");
    for (const SaveMigration& step : steps) done = done && exec(db_, step.sql);
    std::vector<const SaveTable*> remade;
    // Listed again because the steps may have created some of the missing tables themselves;
    // creating those twice would fail and undo the whole migration.
    const std::set<std::string> after = done ? table_names(db_, &read) : present;
    for (const SaveTable* t : missing) {
        if (!done || after.count(t->name)) continue;
        done = exec(db_, "CREATE TABLE " + t->name + " (" + t->columns + ")");
        // Only a table that the save's version should already have had counts as lost. With a save
        // at version 2, a missing table of since 2 is remade and reported, while one of since 3 is
        // simply new.
        if (t->since <= found_version_ && found_version_ > 0) remade.push_back(t);
    }
    // The version number is part of the same transaction, so a save can never carry the new number
    // without its steps, or the steps without the number.
    done = done && exec(db_, "PRAGMA user_version=" + std::to_string(std::max(found_version_, schema_.newest()))) &&
           exec(db_, "COMMIT");
    if (!done) {
        const std::string why = sqlite_error(db_);
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        report(SaveProblem::Unreadable, "", "cannot bring " + file + " to schema version " +
                                                std::to_string(schema_.newest()) + ": " + why);
        return false;
    }
    // Told only after the commit, since a rollback would have undone the new tables.
    for (const SaveTable* t : remade)
        report(SaveProblem::TableRecreated, t->name, t->title);
    return true;
}

// Every stored value is read once, at the start: this game holds the folder, so nobody else
// changes them, and a damaged file shows itself now rather than in the middle of a stage.
bool Save::read_settings() {
    bool read = false;
    const std::set<std::string> present = table_names(db_, &read);
    if (!read) return false;
    if (present.count("settings")) {
        // SQLite does not hold a column to its declared type, so typeof() is checked as well as
        // the range of int. A value such as 3000000000 or "abc" is left out of values_, its key is
        // barred from writing so the stored value stays for inspection, and the other rows still
        // load.
        const bool ok = read_rows("SELECT key, value, typeof(value) FROM settings", [&](const SaveRow& row) {
            const std::string key = row.text(0);
            const std::int64_t value = row.integer(1);
            if (row.text(2) == "integer" && value >= INT_MIN && value <= INT_MAX) {
                values_[key] = static_cast<int>(value);
                return;
            }
            unwritable_keys_.insert(key);
            report(SaveProblem::BadValue, key, "the stored \"" + key + "\" is " + row.text(1) + ", not an integer the game can keep");
        });
        if (!ok) return false;
    }
    return !present.count("texts") ||
           read_rows("SELECT key, value FROM texts", [&](const SaveRow& row) { texts_[row.text(0)] = row.text(1); });
}

void Save::close_database() {
    // SQLite refuses to close a connection that still has prepared statements, so they are
    // finalized first. Safe to call with no database open.
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void Save::report(SaveProblem problem, const std::string& key, const std::string& detail) {
    // Each pair of problem and key is reported once in the life of this Save. Failed commits share
    // an empty key, so a long outage that is retried again and again tells the player once.
    const std::string once = std::to_string(static_cast<int>(problem)) + "/" + key;
    if (!reported_.insert(once).second) return;
    if (reporter_) reporter_(problem, detail);
}

// ----------------------------------------------------------------------------------------------
// Reading

int Save::get_int(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

std::string Save::get_text(const std::string& key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? "" : it->second;
}

// Rows are handed over as they are read, so a false return may come after some of them; callers
// must not take those for the full result. A SaveRow is valid only during its call, because it
// looks at the statement's current row. Writes still in pending_ are not seen.
bool Save::read_rows(const std::string& select, const std::function<void(const SaveRow&)>& row) const {
    if (!db_) return false;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, select.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return false;
    }
    int step;
    while ((step = sqlite3_step(s)) == SQLITE_ROW) row(SaveRow(s));
    sqlite3_finalize(s);
    return step == SQLITE_DONE;
}

// Reads one text without making a Save: no folder lock is taken, nothing is created and nothing is
// reported. A missing file, table or key gives an empty string, the same as a text stored empty.
std::string Save::peek_text(const std::string& data_dir, const std::string& key) {
    sqlite3* db = open_read_only((std::filesystem::path(data_dir) / "settings.db").string());
    sqlite3_stmt* read = nullptr;
    std::string text;
    if (db && sqlite3_prepare_v2(db, "SELECT value FROM texts WHERE key = ?1", -1, &read, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(read, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(read) == SQLITE_ROW) text = column_text(read, 0);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    return text;
}

// ----------------------------------------------------------------------------------------------
// Writing

bool Save::set_int(const std::string& key, int value) {
    // Memory changes first, so the game goes on with the new value even when the result is false.
    // Inside a batch, true means queued, not yet stored.
    values_[key] = value;
    if (unwritable_keys_.count(key)) {
        report(SaveProblem::WriteFailed, key, "\"" + key + "\" is not written over its unreadable stored value");
        return false;
    }
    return queue({kUpsertSetting, {key, std::int64_t{value}}, key});
}

// Not part of any Batch: a text is the machine's, never the player's progress.
bool Save::set_text(const std::string& key, const std::string& value) {
    // A failed text stays in memory for this run but is not queued, so no later commit tries it
    // again.
    texts_[key] = value;
    if (!durable()) return false;
    sqlite3_stmt* s = statement(kUpsertText);
    if (!s) return false;
    sqlite3_reset(s);
    bind_value(s, 1, key);
    bind_value(s, 2, value);
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    // A statement left unreset could keep its transaction open and hold up later commits.
    sqlite3_reset(s);
    return done;
}

// Columns "stage" and "score" give "INSERT INTO t (stage, score) VALUES (?1, ?2)". Values are
// bound, but table and column names go into the SQL as written. The same columns in the same order
// produce the same text, so the cached statement is used again.
bool Save::append(const std::string& table, const std::vector<std::pair<std::string, SaveValue>>& columns) {
    std::string names, places;
    std::vector<SaveValue> params;
    for (const auto& [name, value] : columns) {
        names += (names.empty() ? "" : ", ") + name;
        places += (places.empty() ? "?" : ", ?") + std::to_string(params.size() + 1);
        params.push_back(value);
    }
    return queue({"INSERT INTO " + table + " (" + names + ") VALUES (" + places + ")", std::move(params), ""});
}

bool Save::run(const std::string& sql, std::vector<SaveValue> params) { return queue({sql, std::move(params), ""}); }

// Prepares each SQL text once and keeps it until close_database(). The text is the key, so values
// belong in parameters; writing them into the SQL would add a cached statement for each value.
sqlite3_stmt* Save::statement(const std::string& sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return statements_[sql] = s;
}

bool Save::queue(Write write) {
    if (!durable()) return false;
    // A statement that cannot be prepared is a write no retry would save: refused now, alone.
    if (!statement(write.sql)) {
        report(SaveProblem::WriteFailed, write.sql, "cannot prepare \"" + write.sql + "\": " + sqlite_error(db_));
        return false;
    }
    if (!write.key.empty()) {
        // The newest value of a key replaces a pending one, unless a reset lies between them.
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            // The newer value takes the older one's place in the queue, so ten changes to one key
            // during a batch become one write. Rows from append() and run() have an empty key and
            // are never merged.
            if (it->key == write.key) {
                it->params = std::move(write.params);
                return batch_depth_ > 0 || commit();
            }
            // A value put in front of the reset's deletes would be deleted by them, so the search
            // stops here and the new write goes behind.
            if (it->key == "*") break;
        }
    }
    pending_.push_back(std::move(write));
    if (pending_.size() > kMostPending) {
        pending_.erase(pending_.begin());
        report(SaveProblem::WriteFailed, "*", "the save has refused writes for so long that the oldest unsaved ones are dropped");
    }
    // Inside a batch the write only waits. Outside one, commit() sends everything pending, so true
    // also means that earlier failed writes have now been saved.
    return batch_depth_ > 0 || commit();
}

bool Save::apply(const Write& write) {
    sqlite3_stmt* s = statement(write.sql);
    if (!s) return false;
    sqlite3_reset(s);
    // Cached statements keep their old bindings through a reset; clearing them keeps a value of
    // the previous write out of this one.
    sqlite3_clear_bindings(s);
    for (std::size_t i = 0; i < write.params.size(); ++i) bind_value(s, static_cast<int>(i + 1), write.params[i]);
    // Only a statement that runs to its end without giving a row counts as written.
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return done;
}

// Writes go in queue order and all or none are kept. On failure pending_ is untouched, which both
// a later retry and the cleanup in reset_progress() depend on.
bool Save::commit() {
    if (pending_.empty()) return true;
    if (!durable()) return false;
    bool written = exec(db_, "BEGIN IMMEDIATE");
    for (auto it = pending_.begin(); written && it != pending_.end(); ++it) written = apply(*it);
    written = written && exec(db_, "COMMIT");
    if (!written) {
        const std::string why = sqlite_error(db_);
        // SQLite rolls back by itself after some errors, and no transaction exists if BEGIN
        // failed; ROLLBACK is sent only while one is open. The reason is copied before it, as it
        // would replace the message.
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        report(SaveProblem::WriteFailed, "", "a transaction did not reach settings.db: " + why);
        return false;
    }
    pending_.clear();
    return true;
}

void Save::at_batch_end(std::function<void()> late) {
    if (batch_depth_ == 0) return late();
    at_batch_end_.push_back(std::move(late));
}

void Save::run_at_batch_end() {
    // A late write may ask for another: it runs in the same round.
    while (!at_batch_end_.empty()) {
        // The list is taken out before it is run, because a callback that calls at_batch_end() may
        // append to at_batch_end_ and would otherwise invalidate this loop.
        auto late = std::move(at_batch_end_);
        at_batch_end_.clear();
        for (auto& run : late) run();
    }
}

bool Save::retry_pending() { return commit(); }

Save::ResetResult Save::reset_progress() {
    if (!durable()) return ResetResult::NotWritable;
    // The deletes go behind writes already waiting, so progress still in the queue is wiped in the
    // same transaction. This commits at once, even inside a batch, together with what the batch
    // has queued so far.
    const std::size_t before = pending_.size();
    for (const SaveTable& t : schema_.tables())
        if (t.kind == SaveTable::Progress) pending_.push_back({"DELETE FROM " + t.name, {}, "*"});
    for (const std::string& pattern : schema_.progress_keys()) {
        const bool prefix = !pattern.empty() && pattern.back() == '*';
        const std::string stem = prefix ? pattern.substr(0, pattern.size() - 1) : pattern;
        // substr() compares the prefix exactly, as matches() does; LIKE would treat '_' and '%' in
        // a key as wildcards. For "Level*" the stem "Level" is bound once and used in both places.
        pending_.push_back({prefix ? "DELETE FROM settings WHERE substr(key, 1, length(?1)) = ?1"
                                   : "DELETE FROM settings WHERE key = ?1",
                            {stem}, "*"});
    }
    if (!commit()) {
        // Takes back only the deletes. Left in the queue, they would wipe the player's progress at
        // some later retry, after the reset had been answered as refused.
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(before), pending_.end());
        return ResetResult::Refused;
    }
    // Memory follows only after the file has been cleared, so a refused reset leaves the game as
    // it was.
    for (auto it = values_.begin(); it != values_.end();)
        it = schema_.is_progress_key(it->first) ? values_.erase(it) : std::next(it);
    // The unreadable stored values under these keys are gone now, so the keys may be written
    // again.
    for (auto it = unwritable_keys_.begin(); it != unwritable_keys_.end();)
        it = schema_.is_progress_key(*it) ? unwritable_keys_.erase(it) : std::next(it);
    return ResetResult::Cleared;
}

}  // namespace host
