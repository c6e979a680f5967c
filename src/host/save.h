// host/save.h — the one owner of the save: settings.db in the data folder.
//
// Everything the game keeps of a player goes through the one Save the host holds: the integer
// settings by key (the coins, the volumes, an exam paper in progress), a few texts about the
// machine, and the tables the families add (the answer history, ...). The Save owns, in one place:
//
//   The folder. A game takes settings.lock (an advisory flock) before anything else. A second
//   game on the folder, a lock file that cannot be opened (a folder named settings.lock, a file
//   it may not open) or a folder it may not write are all a save this run reads but never
//   writes: not a setting, not a row, not the schema, not the log. A file it cannot read at all
//   (not a database, a damaged page) or one written by a newer game (a schema version above
//   the newest known) is not even read: the run keeps its progress in memory.
//
//   The connection. One SQLite connection, in write-ahead-log mode with synchronous=NORMAL: a
//   transaction is whole in the file once it commits (a kill keeps it; a power cut keeps it or
//   the one before). It never waits for a lock another program holds.
//
//   The schema. The families describe their tables and the steps between versions in the
//   game's SaveSchema (below) when the program starts. Opening a save older than the newest
//   version runs every missing step and sets the version (SQLite's user_version) in one
//   transaction, so a save is the old one or the migrated one. A table that should be there and
//   is not (dropped by hand, a damaged schema) is made again, empty, and the player is told. A
//   current save opens without a single write.
//
//   Transactions. A write made while a Batch is open waits for the outermost Batch to end, and
//   everything the Batch saw goes to the file in one transaction. The host opens one around
//   every frame and every input it hands on, so what one press or one frame changes (a coin and
//   the answer that earned it, a handed-in paper) reaches the file whole or not at all. A write
//   outside any Batch is a transaction of its own.
//
//   Retries. A transaction the file refuses (a full disk, a lock held by another program, a
//   damaged page) is rolled back and its writes stay pending, whole and in order; they go with
//   the next transaction or the next retry_pending() that succeeds. The newest value of a key
//   replaces an older pending one, so a long outage does not grow with every tick of a clock.
//
//   The reset. reset_progress() clears, in one transaction, every table and setting key the
//   families marked as the player's progress, and says whether it reached the file.
//
// Every problem goes to the Reporter once per kind and key; the host shows it to the player.
//
// Adding a table: describe it once, beside the family that writes it, when the program starts:
//   const bool kOutbox = host::SaveSchema::game().add_table({"class_outbox", "寄給老師的紀錄",
//       "id INTEGER PRIMARY KEY, body TEXT NOT NULL", 3, host::SaveTable::Kept}) &&
//       host::SaveSchema::game().add_migration({3, "CREATE TABLE class_outbox (id INTEGER PRIMARY KEY,"
//                                                  " body TEXT NOT NULL)"});
// then write with append()/run() and read with read_rows(). The migration is the table's shape
// at its version, frozen; a later change of shape is a later migration (ALTER TABLE ...), and
// the table's columns follow the newest shape (they make a dropped table again).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

enum class SaveProblem {
    Unreadable,      // the file cannot be opened or read: nothing read, nothing written
    InUse,           // another game holds the folder: read, never written
    LockUnavailable, // settings.lock cannot be opened or locked: read, never written
    ReadOnly,        // the folder or the file may not be written: read, never written
    Newer,           // written by a newer game: not read, not written
    BadValue,        // a stored setting that is not an int: read as 0, that key never written
    WriteFailed,     // a transaction did not reach the file: kept pending
    TableRecreated,  // a table was missing and was made again, empty (detail: its title)
};

struct SaveTable {
    enum Kind { Kept, Progress };
    std::string name;
    std::string title;    // what the player calls it, in the notice when it is made again
    std::string columns;  // its newest shape, as CREATE TABLE takes it
    int since = 0;        // the schema version that adds it
    Kind kind = Kept;     // Progress: reset_progress() empties it
};

struct SaveMigration {
    int version = 0;  // the schema version this step brings the save to
    std::string sql;  // run inside the migration's one transaction
};

// The shape of the save: tables, the steps between versions, the setting keys that are the
// player's progress. game() is the one the program opens its save with; its families add to
// it from their registration objects, before any Save is made.
class SaveSchema {
public:
    static SaveSchema& game();
    bool add_table(SaveTable table);
    bool add_migration(SaveMigration step);
    // "score", or a prefix with a trailing '*' ("exam.*").
    bool add_progress_keys(std::string pattern);

    int newest() const;
    const std::vector<SaveTable>& tables() const { return tables_; }
    std::vector<SaveMigration> steps_after(int version) const;
    bool is_progress_key(const std::string& key) const;
    const std::vector<std::string>& progress_keys() const { return progress_keys_; }

private:
    std::vector<SaveTable> tables_;
    std::vector<SaveMigration> steps_;
    std::vector<std::string> progress_keys_;
};

// A column value of a written row. Whole numbers are int64, fractions double.
using SaveValue = std::variant<std::int64_t, double, std::string>;

// One row of read_rows(), by column index.
class SaveRow {
public:
    explicit SaveRow(sqlite3_stmt* row) : row_(row) {}
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;  // "" for NULL; bytes as stored (checked by the reader)

private:
    sqlite3_stmt* row_;
};

class Save {
public:
    using Reporter = std::function<void(SaveProblem, const std::string& detail)>;
    enum class Access { Writes, ReadsOnly, MemoryOnly };
    enum class ResetResult { Cleared, Refused, NotWritable };

    Save(const std::string& data_dir, Reporter reporter, const SaveSchema& schema = SaveSchema::game());
    ~Save();
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    Access access() const { return access_; }
    // A number no other Save of this program had: what a family keeps beside the save knows
    // whether it is still this one.
    std::uint64_t serial() const { return serial_; }
    // True when writes reach the file: the database is open and this game holds the folder.
    bool durable() const { return access_ == Access::Writes; }
    int schema_version_found() const { return found_version_; }

    // --- settings: integers by key, read once at the start ---------------------------------
    int get_int(const std::string& key) const;
    // False when the value will not reach the file (it is still kept for the run); inside a
    // Batch, true once it waits for the Batch's transaction.
    bool set_int(const std::string& key, int value);
    // What the game remembers about the machine: a text write that fails costs the next start a
    // little time, so it is kept for the run but neither retried nor reported.
    std::string get_text(const std::string& key) const;
    bool set_text(const std::string& key, const std::string& value);
    // A text read before any Save opens: no lock taken, nothing created, nothing left behind.
    static std::string peek_text(const std::string& data_dir, const std::string& key);

    // --- the families' tables ---------------------------------------------------------------
    // Adds a row: columns by name. False as set_int.
    bool append(const std::string& table, const std::vector<std::pair<std::string, SaveValue>>& columns);
    // Any other change (an UPDATE, a DELETE), with ?1, ?2 ... bound to params. False as set_int.
    bool run(const std::string& sql, std::vector<SaveValue> params = {});
    // Reads what the file holds now (nothing is pending only after a transaction succeeded).
    // False when there is no file to read or the read failed part-way.
    bool read_rows(const std::string& select, const std::function<void(const SaveRow&)>& row) const;

    // --- transactions -----------------------------------------------------------------------
    class Batch {
    public:
        explicit Batch(Save& save) : save_(save) { ++save_.batch_depth_; }
        ~Batch() {
            if (save_.batch_depth_ == 1) save_.run_at_batch_end();
            if (--save_.batch_depth_ == 0) save_.commit();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Save& save_;
    };
    // Writes the pending writes now, Batch or not; true when nothing is left pending.
    bool retry_pending();
    bool has_pending() const { return !pending_.empty(); }
    bool batch_open() const { return batch_depth_ > 0; }
    // Writes that belong with the Batch's others but are known only once it has done its work
    // (what a press changed, read back after it): `late` runs as the outermost Batch ends, its
    // writes in the same transaction. Outside a Batch it runs at once.
    void at_batch_end(std::function<void()> late);

    // Clears every Progress table and progress key, in one transaction with whatever is
    // pending. Cleared: in the file and in memory. Refused: the file would not take it, and
    // nothing was cleared anywhere. NotWritable: this run does not write the save, and nothing
    // was cleared.
    ResetResult reset_progress();

private:
    struct Write {
        std::string sql;
        std::vector<SaveValue> params;
        std::string key;  // a setting's key: a newer value of it replaces this one
    };
    enum class Lock { Ours, Taken, Unavailable, ReadOnlyFolder };

    Lock take_folder_lock(const std::string& data_dir);
    void open_for_writing(const std::string& file);
    void open_for_reading(const std::string& file);
    bool check_version(const std::string& file);
    bool migrate(const std::string& file);
    bool read_settings();
    void report(SaveProblem problem, const std::string& key, const std::string& detail);
    void close_database();
    bool queue(Write write);
    bool commit();
    bool apply(const Write& write);
    sqlite3_stmt* statement(const std::string& sql);

    Reporter reporter_;
    const SaveSchema& schema_;
    std::uint64_t serial_ = 0;
    Access access_ = Access::MemoryOnly;
    sqlite3* db_ = nullptr;
    int lock_fd_ = -1;
    int found_version_ = 0;
    int batch_depth_ = 0;
    std::vector<std::function<void()>> at_batch_end_;
    void run_at_batch_end();
    std::map<std::string, sqlite3_stmt*> statements_;
    std::map<std::string, int> values_;
    std::map<std::string, std::string> texts_;
    std::vector<Write> pending_;
    std::set<std::string> unwritable_keys_;
    std::set<std::string> reported_;
};

}  // namespace host
