// class/database.h — the class server's one way to its database, SQLite or PostgreSQL.
//
// Every statement is written once, in PostgreSQL's placeholder style ($1, $2 …), and runs on both:
// the SQLite side rewrites the placeholders to its own ?1, ?2 and binds the values by type. No
// value is ever put into the text of a statement. Work is done in units (Database::run): a
// function that gets a transaction, may run any number of statements in it, and is run again
// from the start when the database was busy, restarted or its connection broke, so a unit must
// do nothing outside the database that cannot be done twice.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace classroom {

using Param = std::variant<std::int64_t, double, std::string>;
using Params = std::vector<Param>;

// One row of a result, every column as text (NULL is kept apart from "").
class Row {
public:
    explicit Row(std::vector<std::optional<std::string>> columns) : columns_(std::move(columns)) {}
    bool null(std::size_t i) const { return !columns_.at(i).has_value(); }
    const std::string& text(std::size_t i) const;
    std::int64_t integer(std::size_t i) const;
    double real(std::size_t i) const;
    std::size_t size() const { return columns_.size(); }

private:
    std::vector<std::optional<std::string>> columns_;
};
using Rows = std::vector<Row>;

// What a unit of work runs its statements on.
class Transaction {
public:
    virtual ~Transaction() = default;
    virtual Rows query(std::string_view sql, const Params& params = {}) = 0;
    // The single integer a statement gives (a count, a RETURNING id); `fallback` when no row.
    std::int64_t scalar(std::string_view sql, const Params& params = {}, std::int64_t fallback = 0);
};

enum class Dialect { SQLite, PostgreSQL };

// The database could not be reached or used after every retry: the server answers 503.
class Unavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Database {
public:
    virtual ~Database() = default;
    virtual Dialect dialect() const = 0;
    // Runs `work` in one transaction and commits it. `write` takes the write lock up front on
    // SQLite (so two writers never deadlock halfway); PostgreSQL needs no such hint.
    virtual void run(const std::function<void(Transaction&)>& work, bool write = true) = 0;
    void read(const std::function<void(Transaction&)>& work) { run(work, false); }
    // How long run() goes on retrying a database that is away before it gives up.
    std::chrono::milliseconds patience{8000};
};

// "sqlite:PATH" or "postgresql://…" (also "postgres://…"); throws std::invalid_argument with
// a Chinese message for anything else, Unavailable when the database cannot be opened.
// `connections` bounds the connections held at once (each request borrows one).
std::unique_ptr<Database> open_database(const std::string& url, int connections = 16);

// For the SQLite side and its tests: "$1 … $12" as "?1 … ?12", leaving quoted text alone.
std::string sqlite_placeholders(std::string_view sql);

}  // namespace classroom
