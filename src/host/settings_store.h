// host/settings_store.h — persisted integer settings by key.
//
// The store is an SQLite database, settings.db, in the data directory. Reading a key that was
// never written gives 0. Every write is one atomic transaction in a write-ahead log: when the
// game is killed the new value is kept (it is in the log before the write returns), and after a
// power cut the key holds its old value or its new one, never a broken file. The log is not
// forced to the disk on every write (synchronous=NORMAL), which keeps a right answer's save in
// tens of microseconds instead of a disk flush. If the database cannot be opened the store keeps values in memory for the run
// and the host logs one failure line; the game goes on.
#pragma once

#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class SettingsStore {
public:
    // A save whose schema version (SQLite's user_version) is above newest_version was written by
    // a newer program: it is refused before anything touches it, and the values stay in memory.
    // A negative newest_version accepts any save.
    explicit SettingsStore(const std::string& data_dir, int newest_version = -1);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int get_int(const std::string& key);
    void set_int(const std::string& key, int value);
    bool durable() const { return db_ != nullptr; }
    const std::string& open_error() const { return error_; }
    bool refused_as_newer() const { return refused_as_newer_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    std::map<std::string, int> memory_;
    std::string error_;
    bool refused_as_newer_ = false;
};

}  // namespace host
