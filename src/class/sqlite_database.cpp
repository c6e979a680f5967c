// The embedded database: one file, a connection per concurrent request, a write-ahead log.
//
// Writers take the lock at BEGIN IMMEDIATE and wait for one another through the busy timeout;
// commits are synchronous (FULL), so an acknowledged upload is on the disk even when the machine
// loses power right after.
#include <sqlite3.h>

#include <map>
#include <thread>

#include "class/connection_pool.h"
#include "class/database.h"

namespace classroom {

namespace {

// Marks a failure caused by another connection's lock, which may pass if the work is tried again.
// SqliteDatabase::run catches this type for its retry and lets other errors through to the caller.
class Busy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Extended result codes keep the primary code in the low byte, so the mask catches the variants
// too: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff gives 5, SQLITE_BUSY.
bool busy_code(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Owns one handle and the statements prepared on it. The handle is opened with NOMUTEX, so SQLite
// does no locking of its own around it and two threads must not use one object at once.
class SqliteConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // A failed open can still leave a handle, which carries the message and has to be
            // closed. The text is copied first because it belongs to the handle.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw Unavailable("無法開啟資料庫檔案 " + path + "：" + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        // SQLite keeps this setting per connection, so setting it once for the file would not be
        // enough.
        exec("PRAGMA foreign_keys=ON");
    }
    ~SqliteConnection() {
        // Statements go before the handle: sqlite3_close refuses to close a connection that still
        // has unfinalized ones.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void exec(const char* sql) {
        char* error = nullptr;
        const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        const std::string why = error ? error : "";
        sqlite3_free(error);
        if (code == SQLITE_OK) return;
        if (busy_code(code)) throw Busy(why);
        throw std::runtime_error(std::string(sql) + ": " + why);
    }

    // Collects the full result before returning, so the cached statement is free again and a
    // caller may run further queries while looping over the rows. Values come back as text, with
    // SQL NULL as nullopt.
    Rows query(std::string_view sql, const Params& params) {
        sqlite3_stmt* s = prepared(sql);
        // A cached statement must be reset before it accepts new bindings; clearing them keeps
        // values of the previous call from lingering.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) sqlite3_bind_int64(s, at, *n);
            else if (const auto* d = std::get_if<double>(&params[i])) sqlite3_bind_double(s, at, *d);
            else {
                const std::string& t = std::get<std::string>(params[i]);
                // SQLITE_TRANSIENT makes SQLite copy the text, as the statement outlives the
                // caller's parameters.
                sqlite3_bind_text(s, at, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }
        Rows rows;
        const int columns = sqlite3_column_count(s);
        int code;
        while ((code = sqlite3_step(s)) == SQLITE_ROW) {
            std::vector<std::optional<std::string>> row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                // The text is fetched before its length because the conversion to text can change
                // the byte count.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                if (text) row.emplace_back(std::string(text, sqlite3_column_bytes(s, c)));
                else row.emplace_back(std::nullopt);
            }
            rows.emplace_back(std::move(row));
        }
        sqlite3_reset(s);
        if (code == SQLITE_DONE) return rows;
        if (busy_code(code)) throw Busy(sqlite3_errmsg(db_));
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + std::string(sql));
    }

private:
    // The cache is keyed by the SQL as the caller wrote it, so a hit skips both the placeholder
    // translation and the parsing. Entries stay until the connection closes, which suits fixed SQL
    // texts with values passed as parameters.
    sqlite3_stmt* prepared(std::string_view sql) {
        const std::string key(sql);
        if (auto it = statements_.find(key); it != statements_.end()) return it->second;
        const std::string text = sqlite_placeholders(sql);
        sqlite3_stmt* s = nullptr;
        const int code = sqlite3_prepare_v2(db_, text.c_str(), -1, &s, nullptr);
        if (code != SQLITE_OK) {
            if (busy_code(code)) throw Busy(sqlite3_errmsg(db_));
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + text);
        }
        statements_.emplace(key, s);
        return s;
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

class SqliteTransaction : public Transaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection) : connection_(connection) {}
    Rows query(std::string_view sql, const Params& params) override { return connection_.query(sql, params); }

private:
    SqliteConnection& connection_;
};

class SqliteDatabase : public Database {
public:
    SqliteDatabase(const std::string& path, int connections)
        : pool_([path] { return std::make_unique<SqliteConnection>(path); }, connections) {
        auto lease = pool_.borrow();  // an unusable file is reported now, not at the first request
    }
    Dialect dialect() const override { return Dialect::SQLite; }

    // WORK can run more than once: a Busy from BEGIN, from a query or from COMMIT starts it over
    // on a fresh borrow. Callbacks must therefore reset what they collect in captured variables.
    // Other exceptions roll back and reach the caller after a single run.
    void run(const std::function<void(Transaction&)>& work, bool write) override {
        const auto give_up = std::chrono::steady_clock::now() + patience;
        for (;;) {
            auto connection = pool_.borrow();
            try {
                // This stands outside the inner try, so a BEGIN that fails is not followed by a
                // ROLLBACK without a transaction.
                connection->exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
                try {
                    SqliteTransaction transaction(*connection);
                    work(transaction);
                    connection->exec("COMMIT");
                    return;
                } catch (...) {
                    connection->exec("ROLLBACK");
                    throw;
                }
            } catch (const Busy& busy) {
                // The deadline is looked at only after a failed attempt, so the work is tried at
                // least once and the last try may end past it.
                if (std::chrono::steady_clock::now() > give_up) throw Unavailable(busy.what());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    ConnectionPool<SqliteConnection> pool_;
};

}  // namespace

std::unique_ptr<Database> open_sqlite(const std::string& path, int connections) {
    return std::make_unique<SqliteDatabase>(path, connections);
}

}  // namespace classroom
