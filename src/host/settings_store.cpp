#include "host/settings_store.h"

#include <sqlite3.h>

#include <filesystem>

namespace host {

SettingsStore::SettingsStore(const std::string& data_dir, int newest_version) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    const std::string file = (std::filesystem::path(data_dir) / "settings.db").string();
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        error_ = std::string("cannot open ") + file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (newest_version >= 0) {
        sqlite3_stmt* version = nullptr;
        int found = 0;
        if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
            sqlite3_step(version) == SQLITE_ROW)
            found = sqlite3_column_int(version, 0);
        sqlite3_finalize(version);
        if (found > newest_version) {
            error_ = file + " has schema version " + std::to_string(found) + ", newer than " +
                     std::to_string(newest_version) + "; left untouched";
            refused_as_newer_ = true;
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
    }
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
    char* message = nullptr;
    if (sqlite3_exec(db_, setup, nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &read_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &write_, nullptr) != SQLITE_OK) {
        error_ = std::string("cannot use ") + file + ": " + (message ? message : sqlite3_errmsg(db_));
        sqlite3_free(message);
        sqlite3_finalize(read_);
        sqlite3_finalize(write_);
        read_ = write_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(read_);
    sqlite3_finalize(write_);
    if (db_) sqlite3_close(db_);
}

int SettingsStore::get_int(const std::string& key) {
    if (!db_) {
        auto it = memory_.find(key);
        return it == memory_.end() ? 0 : it->second;
    }
    sqlite3_reset(read_);
    sqlite3_bind_text(read_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int value = 0;
    if (sqlite3_step(read_) == SQLITE_ROW) value = sqlite3_column_int(read_, 0);
    sqlite3_reset(read_);
    return value;
}

void SettingsStore::set_int(const std::string& key, int value) {
    memory_[key] = value;
    if (!db_) return;
    // One statement outside an explicit transaction is its own durable transaction.
    sqlite3_reset(write_);
    sqlite3_bind_text(write_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(write_, 2, value);
    sqlite3_step(write_);
    sqlite3_reset(write_);
}

}  // namespace host
