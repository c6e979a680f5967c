#include "host/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace host {

namespace {
std::string sqlite_error(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

std::string column_text(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? text : "";
}

// A file name as the path of a file: URI, with the characters a URI gives meaning to escaped.
std::string sqlite_uri_path(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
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

template <typename Bind>
bool step_write(sqlite3_stmt* write, const std::string& key, Bind bind_value) {
    sqlite3_reset(write);
    sqlite3_bind_text(write, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bind_value(write);
    const bool done = sqlite3_step(write) == SQLITE_DONE;
    sqlite3_reset(write);
    return done;
}
}  // namespace

SettingsStore::SettingsStore(const std::string& data_dir, Reporter reporter, int newest_version)
    : reporter_(std::move(reporter)), newest_version_(newest_version) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    const std::string file = (std::filesystem::path(data_dir) / "settings.db").string();
    const bool folder_is_ours = take_folder_lock(data_dir);
    open(file);
    if (db_ && !folder_is_ours) {
        close_database();
        report(SaveProblem::InUse, "", "another game is using " + data_dir + "; this run's progress is not saved");
    }
}

SettingsStore::~SettingsStore() {
    close_database();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

// The lock is advisory, on a file of its own (the database's own locks belong to SQLite). A
// folder where the lock file cannot even be made is read-only: nobody can write there, so no
// two games can overwrite each other, and the writes' own failures tell the player.
bool SettingsStore::take_folder_lock(const std::string& data_dir) {
    const std::string lock_file = (std::filesystem::path(data_dir) / "settings.lock").string();
    lock_fd_ = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock_fd_ < 0) return true;
    if (::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(lock_fd_);
    lock_fd_ = -1;
    return false;
}

void SettingsStore::open(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        const std::string why = sqlite_error(db_);
        close_database();
        return report(SaveProblem::Unreadable, "", "cannot open " + file + ": " + why);
    }
    // A lock held by another program must never freeze the game: a busy write fails at once
    // and is retried later.
    sqlite3_busy_timeout(db_, 0);
    if (newest_version_ >= 0) {
        sqlite3_stmt* version = nullptr;
        int found = 0;
        if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
            sqlite3_step(version) == SQLITE_ROW)
            found = sqlite3_column_int(version, 0);
        sqlite3_finalize(version);
        if (found > newest_version_) {
            close_database();
            return report(SaveProblem::Newer, "", file + " has schema version " + std::to_string(found) +
                                                      ", newer than " + std::to_string(newest_version_) +
                                                      "; left untouched");
        }
    }
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS texts (key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    char* message = nullptr;
    if (sqlite3_exec(db_, setup, nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &write_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT INTO texts (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &write_text_, nullptr) != SQLITE_OK ||
        !read_all()) {
        const std::string why = message ? message : sqlite_error(db_);
        sqlite3_free(message);
        close_database();
        report(SaveProblem::Unreadable, "", "cannot use " + file + ": " + why);
    }
}

// Every stored value is read once, at the start: this game holds the folder, so nobody else
// changes them, and a damaged file shows itself now rather than in the middle of a stage.
bool SettingsStore::read_all() {
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &read, nullptr) != SQLITE_OK) return false;
    int step;
    while ((step = sqlite3_step(read)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
        const std::string key = text ? text : "";
        const bool integer = sqlite3_column_type(read, 1) == SQLITE_INTEGER;
        const sqlite3_int64 value = sqlite3_column_int64(read, 1);
        if (integer && value >= INT_MIN && value <= INT_MAX) {
            values_[key] = static_cast<int>(value);
            continue;
        }
        const auto* shown = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
        unwritable_keys_.insert(key);
        report(SaveProblem::BadValue, key,
               "the stored \"" + key + "\" is " + (shown ? shown : "null") + ", not an integer the game can keep");
    }
    sqlite3_finalize(read);
    if (step != SQLITE_DONE) return false;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM texts", -1, &read, nullptr) != SQLITE_OK) return false;
    while ((step = sqlite3_step(read)) == SQLITE_ROW) texts_[column_text(read, 0)] = column_text(read, 1);
    sqlite3_finalize(read);
    return step == SQLITE_DONE;
}

void SettingsStore::close_database() {
    sqlite3_finalize(write_);
    sqlite3_finalize(write_text_);
    write_ = write_text_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SettingsStore::report(SaveProblem problem, const std::string& key, const std::string& detail) {
    const std::string once = std::to_string(static_cast<int>(problem)) + "/" + key;
    if (!reported_.insert(once).second) return;
    if (reporter_) reporter_(problem, detail);
}

int SettingsStore::get_int(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::set_int(const std::string& key, int value) {
    values_[key] = value;
    if (unwritable_keys_.count(key)) {
        report(SaveProblem::WriteFailed, key, "\"" + key + "\" is not written over its unreadable stored value");
        return false;
    }
    if (!db_) return false;
    pending_[key] = value;
    return retry_pending();
}

std::string SettingsStore::get_text(const std::string& key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? "" : it->second;
}

// A text is what the game remembers to start faster, never the player's progress: a write
// that fails costs the next start a little time, so it is neither retried nor reported.
bool SettingsStore::set_text(const std::string& key, const std::string& value) {
    texts_[key] = value;
    return db_ && step_write(write_text_, key, [&](sqlite3_stmt* w) {
               sqlite3_bind_text(w, 2, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
           });
}

// A save closed cleanly is all in its main file, which is then read as it lies (immutable):
// opening it the usual way, even read-only, would leave an empty log and its index behind
// when no game opens it after. A save with a log is open in a game now, or was not closed, and
// is read the usual way: its log files exist already.
std::string SettingsStore::peek_text(const std::string& data_dir, const std::string& key) {
    const std::filesystem::path file = std::filesystem::path(data_dir) / "settings.db";
    std::error_code ec;
    const bool closed = !std::filesystem::exists(file.string() + "-wal", ec);
    const std::string uri = "file:" + sqlite_uri_path(file.string()) + (closed ? "?immutable=1" : "?mode=ro");
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    std::string text;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM texts WHERE key = ?1", -1, &read, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 0);
        sqlite3_bind_text(read, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(read) == SQLITE_ROW) text = column_text(read, 0);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    return text;
}

bool SettingsStore::retry_pending() {
    if (!db_ || pending_.empty()) return pending_.empty();
    bool written = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); written && it != pending_.end(); ++it)
        written = step_write(write_, it->first, [&](sqlite3_stmt* w) { sqlite3_bind_int(w, 2, it->second); });
    written = written && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!written) {
        const std::string why = sqlite_error(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        report(SaveProblem::WriteFailed, "", "a write did not reach settings.db: " + why);
        return false;
    }
    pending_.clear();
    return true;
}

}  // namespace host
