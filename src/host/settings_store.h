// host/settings_store.h — persisted integer settings by key.
//
// The store is an SQLite database, settings.db, in the data directory. Reading a key that was
// never written gives 0. Every write is one atomic transaction in a write-ahead log: when the
// game is killed the new value is kept (it is in the log before the write returns), and after a
// power cut the key holds its old value or its new one, never a broken file. The log is not
// forced to the disk on every write (synchronous=NORMAL), which keeps a right answer's save in
// tens of microseconds instead of a disk flush.
//
// The save never lies. Every problem is reported through the Reporter given at construction,
// once per kind and key, and the store goes on in memory so the game plays on:
//   - Unreadable: the database cannot be opened or read (not a database, a damaged page, a
//     folder that cannot be made). Values live in memory for the run; the file is not touched.
//   - InUse: another running game holds the data folder (settings.lock). Two games on one save
//     would overwrite each other's progress, so the second one reads the values once and never
//     writes them.
//   - BadValue: a stored value that is not an integer, or lies outside the int range. It reads
//     as 0 and its key is never written, so the value stays as it was for someone to look at.
//   - WriteFailed: a write did not reach the file (full disk, read-only folder, a lock held by
//     another program, a damaged page). The store never waits for a lock; the unsaved values are
//     written (the newest value of each key) with the next write or the next retry_pending() that succeeds.
//
// Besides the integers the store keeps a few texts by key (what the game remembers about the
// machine, such as the font file it found), in a table of their own; a text never written reads
// as "". They only save time, so a text write that fails is kept for the run but neither
// retried nor reported. peek_text() reads one of them before the store is opened, without the
// folder lock and without creating or changing anything: empty when there is no save yet or
// it cannot be read.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

enum class SaveProblem { Unreadable, InUse, BadValue, WriteFailed, Newer };

class SettingsStore {
public:
    using Reporter = std::function<void(SaveProblem, const std::string& detail)>;

    // A save whose schema version (SQLite's user_version) is above newest_version was written by
    // a newer program: it is refused (Newer) before anything touches it, and the values stay in
    // memory for the run. A negative newest_version accepts any save.
    SettingsStore(const std::string& data_dir, Reporter reporter, int newest_version = -1);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int get_int(const std::string& key) const;
    // False when the value is not in the file now (it is still kept for the run).
    bool set_int(const std::string& key, int value);
    std::string get_text(const std::string& key) const;
    // False when the text did not reach the file (it is still kept for the run).
    bool set_text(const std::string& key, const std::string& value);
    static std::string peek_text(const std::string& data_dir, const std::string& key);
    // Writes the values that earlier writes could not; true when none is left unsaved.
    bool retry_pending();
    bool has_pending() const { return !pending_.empty(); }
    // True when values reach the file: the database is open and this game holds the folder.
    bool durable() const { return db_ != nullptr; }

private:
    void open(const std::string& file);
    bool read_all();
    bool take_folder_lock(const std::string& data_dir);
    void report(SaveProblem problem, const std::string& key, const std::string& detail);
    void close_database();

    Reporter reporter_;
    int newest_version_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* write_text_ = nullptr;
    int lock_fd_ = -1;
    std::map<std::string, int> values_;
    std::map<std::string, int> pending_;
    std::map<std::string, std::string> texts_;
    std::set<std::string> unwritable_keys_;
    std::set<std::string> reported_;
};

}  // namespace host
