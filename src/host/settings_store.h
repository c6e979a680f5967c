// host/settings_store.h — persisted integer settings by key.
//
// The store is an SQLite database, settings.db, in the data directory. Reading a key that was
// never written gives 0. Every write is one durable transaction (synchronous=FULL, WAL
// journal): after a crash or a power cut the key holds its old value or its new one, never a
// broken file. If the database cannot be opened the store keeps values in memory for the run
// and the host logs one failure line; the game goes on.
#pragma once

#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class SettingsStore {
public:
    explicit SettingsStore(const std::string& data_dir);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int get_int(const std::string& key);
    void set_int(const std::string& key, int value);
    bool durable() const { return db_ != nullptr; }
    const std::string& open_error() const { return error_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    std::map<std::string, int> memory_;
    std::string error_;
};

}  // namespace host
