/*
 * Turns the version recorded in a database into the run of SQL that brings it to the last
 * migration in the list. migrate reads the highest number from schema_migrations, walks the list
 * in order and passes each statement through spelled_for before running it. The lock, the version
 * check, the statements and the new rows share one transaction, in that order, so a later step can
 * rely on the earlier ones.
 */
#include "class/schema.h"

#include <ctime>
#include <vector>

namespace classroom {

namespace {

// The statements run in list order, so a table has to come before those that reference it:
// teachers, then classes, then students.
struct Migration {
    // Numbers must rise down the list: migrate skips by comparing with the last one applied, and
    // schema_version reads the last entry.
    int version;
    std::vector<const char*> statements;
};

// Never edit a migration that has shipped: add the next one.
const std::vector<Migration>& migrations() {
    // Built once, on first use. In answers and plays the UNIQUE pair of student_id and record_id
    // admits one row per record of a student.
    static const std::vector<Migration> all = {
        {1,
         {
             "CREATE TABLE teachers (id {id}, name TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,"
             " created_at BIGINT NOT NULL)",
             "CREATE TABLE classes (id {id}, code TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
             " teacher_id BIGINT NOT NULL REFERENCES teachers (id), created_at BIGINT NOT NULL)",
             "CREATE TABLE students (id {id}, class_id BIGINT NOT NULL REFERENCES classes (id),"
             " seat INTEGER NOT NULL, nickname TEXT NOT NULL, joined_at BIGINT NOT NULL, UNIQUE (class_id, seat))",
             "CREATE TABLE devices (token_hash TEXT PRIMARY KEY, student_id BIGINT NOT NULL REFERENCES students (id),"
             " created_at BIGINT NOT NULL)",
             "CREATE TABLE answers (id {id}, student_id BIGINT NOT NULL REFERENCES students (id),"
             " class_id BIGINT NOT NULL, record_id TEXT NOT NULL, digest TEXT NOT NULL, at BIGINT NOT NULL,"
             " stage TEXT NOT NULL, kind TEXT NOT NULL, item TEXT NOT NULL, question TEXT NOT NULL,"
             " given TEXT NOT NULL, expected TEXT NOT NULL, outcome TEXT NOT NULL, seconds DOUBLE PRECISION NOT NULL,"
             " category TEXT NOT NULL, reason TEXT NOT NULL, assignment_id BIGINT NOT NULL,"
             " received_at BIGINT NOT NULL, UNIQUE (student_id, record_id))",
             "CREATE INDEX answers_by_class ON answers (class_id, id)",
             "CREATE INDEX answers_by_student ON answers (student_id, at)",
             "CREATE TABLE plays (id {id}, student_id BIGINT NOT NULL REFERENCES students (id),"
             " class_id BIGINT NOT NULL, record_id TEXT NOT NULL, digest TEXT NOT NULL, at BIGINT NOT NULL,"
             " stage TEXT NOT NULL, right_count INTEGER NOT NULL, wrong_count INTEGER NOT NULL,"
             " timeouts INTEGER NOT NULL, seconds DOUBLE PRECISION NOT NULL, coins INTEGER NOT NULL,"
             " cleared INTEGER NOT NULL, assignment_id BIGINT NOT NULL, received_at BIGINT NOT NULL,"
             " UNIQUE (student_id, record_id))",
             "CREATE INDEX plays_by_class ON plays (class_id, id)",
             "CREATE TABLE content_sets (id {id}, teacher_id BIGINT NOT NULL REFERENCES teachers (id),"
             " name TEXT NOT NULL, files TEXT NOT NULL, created_at BIGINT NOT NULL)",
             "CREATE TABLE assignments (id {id}, class_id BIGINT NOT NULL REFERENCES classes (id),"
             " kind TEXT NOT NULL, target TEXT NOT NULL, title TEXT NOT NULL, seats TEXT NOT NULL,"
             " content_set_id BIGINT NOT NULL, due_at BIGINT NOT NULL, created_at BIGINT NOT NULL)",
             "CREATE INDEX assignments_by_class ON assignments (class_id, due_at)",
             "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, teacher_id BIGINT NOT NULL REFERENCES teachers (id),"
             " csrf TEXT NOT NULL, created_at BIGINT NOT NULL, expires_at BIGINT NOT NULL)",
             "CREATE TABLE attempts (id {id}, kind TEXT NOT NULL, who TEXT NOT NULL, at BIGINT NOT NULL)",
             "CREATE INDEX attempts_by_who ON attempts (kind, who, at)",
         }},
        // A student the teacher removed from the class with their records kept: 0 while in it.
        {2, {"ALTER TABLE students ADD COLUMN removed_at BIGINT NOT NULL DEFAULT 0"}},
    };
    return all;
}

std::string spelled_for(Dialect dialect, std::string statement) {
    const std::string key = dialect == Dialect::SQLite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY";
    // Four is the length of "{id}". The loop ends because neither key contains that mark; on
    // SQLite "id {id}, name" becomes "id INTEGER PRIMARY KEY AUTOINCREMENT, name".
    for (std::size_t at; (at = statement.find("{id}")) != std::string::npos;) statement.replace(at, 4, key);
    return statement;
}

}  // namespace

int schema_version() { return migrations().back().version; }

int migrate(Database& db) {
    int version = 0;
    db.run([&](Transaction& tx) {
        // Taken before the version is read: a second server waits here until the first one's
        // transaction ends, then reads the number it left. Servers must share this key for that to
        // work, and the lock is released with the transaction.
        if (db.dialect() == Dialect::PostgreSQL) tx.query("SELECT pg_advisory_xact_lock(20261224)");
        // A new database has no such table, and the next query would fail without it.
        tx.query("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
        version = static_cast<int>(tx.scalar("SELECT MAX(version) FROM schema_migrations"));
        if (version > schema_version())
            throw std::runtime_error("這個資料庫是較新版本的 jiedai-class 建立的（結構版本 " + std::to_string(version) +
                                     "），這個版本不會改動它：請更新 jiedai-class");
        for (const Migration& m : migrations()) {
            // A database at version 1 skips the first entry, runs the ALTER TABLE of the second,
            // records 2 and returns 2; one at 2 skips both.
            if (m.version <= version) continue;
            for (const char* statement : m.statements) tx.query(spelled_for(db.dialect(), statement));
            tx.query("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                     {std::int64_t{m.version}, std::int64_t{static_cast<std::int64_t>(std::time(nullptr))}});
            version = m.version;
        }
    });
    return version;
}

}  // namespace classroom
