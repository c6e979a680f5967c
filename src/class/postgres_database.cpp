// The school's database: PostgreSQL through libpqxx, a connection per concurrent request.
//
// A unit of work that meets a broken connection, a server that is shutting down or starting up,
// or a serialization conflict is run again on a fresh connection until `patience` runs out: a
// PostgreSQL restarted during a lesson costs the games a slow answer, not a lost record. Units
// are idempotent (records are stored by their id), so a commit whose answer was lost on the way
// is simply done again.
#include <pqxx/pqxx>

#include <charconv>
#include <thread>

#include "class/connection_pool.h"
#include "class/database.h"

namespace classroom {

namespace {

class PostgresTransaction : public Transaction {
public:
    explicit PostgresTransaction(pqxx::work& work) : work_(work) {}

    Rows query(std::string_view sql, const Params& params) override {
        std::vector<std::string> values;
        values.reserve(params.size());
        for (const Param& p : params) values.push_back(text_of(p));
        const pqxx::result result = work_.exec_params(std::string(sql), pqxx::prepare::make_dynamic_params(values));
        Rows rows;
        rows.reserve(result.size());
        for (const auto& r : result) {
            std::vector<std::optional<std::string>> row;
            row.reserve(r.size());
            for (const auto& field : r) {
                if (field.is_null()) row.emplace_back(std::nullopt);
                else row.emplace_back(std::string(field.c_str(), field.size()));
            }
            rows.emplace_back(std::move(row));
        }
        return rows;
    }

private:
    static std::string text_of(const Param& p) {
        if (const auto* n = std::get_if<std::int64_t>(&p)) return std::to_string(*n);
        if (const auto* d = std::get_if<double>(&p)) {
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, *d).ptr;
            return std::string(buffer, end);
        }
        return std::get<std::string>(p);
    }

    pqxx::work& work_;
};

// SQLSTATE classes that mean "the server is away or busy, try again": connection exceptions,
// shutdown and start-up, too many connections, serialization failures and deadlocks.
bool worth_retrying(const pqxx::sql_error& e) {
    const std::string state = e.sqlstate();
    return state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0 || state == "53300" || state == "40001" ||
           state == "40P01";
}

class PostgresDatabase : public Database {
public:
    PostgresDatabase(const std::string& url, int connections)
        : pool_([url] { return std::make_unique<pqxx::connection>(url); }, connections) {
        try {
            auto lease = pool_.borrow();
        } catch (const std::exception& e) {
            throw Unavailable(std::string("無法連上 PostgreSQL：") + e.what());
        }
    }
    Dialect dialect() const override { return Dialect::PostgreSQL; }

    void run(const std::function<void(Transaction&)>& work, bool) override {
        const auto give_up = std::chrono::steady_clock::now() + patience;
        for (;;) {
            std::string why;
            try {
                auto connection = pool_.borrow();
                try {
                    pqxx::work tx(*connection);
                    PostgresTransaction transaction(tx);
                    work(transaction);
                    tx.commit();
                    return;
                } catch (const pqxx::broken_connection& e) {
                    connection.discard();
                    why = e.what();
                } catch (const pqxx::in_doubt_error& e) {
                    connection.discard();
                    why = e.what();
                } catch (const pqxx::sql_error& e) {
                    if (!worth_retrying(e)) throw;
                    if (!connection->is_open() || e.sqlstate().rfind("57P", 0) == 0) connection.discard();
                    why = e.what();
                }
            } catch (const pqxx::broken_connection& e) {  // opening a connection failed
                why = e.what();
            }
            if (std::chrono::steady_clock::now() > give_up) throw Unavailable(why);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

private:
    ConnectionPool<pqxx::connection> pool_;
};

}  // namespace

std::unique_ptr<Database> open_postgres(const std::string& url, int connections) {
    return std::make_unique<PostgresDatabase>(url, connections);
}

}  // namespace classroom
