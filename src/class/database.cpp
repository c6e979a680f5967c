/*
 * Holds what both databases share: turning text columns into numbers, fetching a single value,
 * rewriting placeholders and choosing the backend from the URL's prefix. Callers get a Database
 * and need not know which one it is.
 */
#include "class/database.h"

#include <charconv>

namespace classroom {

std::unique_ptr<Database> open_sqlite(const std::string& path, int connections);
std::unique_ptr<Database> open_postgres(const std::string& url, int connections);

// NULL reads as an empty string here, so ask null() where the two must differ. An index past the
// last column throws.
const std::string& Row::text(std::size_t i) const {
    static const std::string empty;
    const auto& column = columns_.at(i);
    return column ? *column : empty;
}

std::int64_t Row::integer(std::size_t i) const {
    const std::string& t = text(i);
    std::int64_t value = 0;
    // A PostgreSQL sum or average of integers comes back as a decimal ("12" or "12.5").
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // "12.5" stops at the point and gives 12. Text such as "1e3" stops elsewhere and goes through
    // real(), giving 1000; an empty column ends as 0.
    if (error == std::errc() && (end == t.data() + t.size() || *end == '.')) return value;
    return static_cast<std::int64_t>(real(i));
}

double Row::real(std::size_t i) const {
    const std::string& t = text(i);
    double value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

// The fallback also covers a row whose first column is NULL, as a SUM over no rows gives.
std::int64_t Transaction::scalar(std::string_view sql, const Params& params, std::int64_t fallback) {
    const Rows rows = query(sql, params);
    if (rows.empty() || rows.front().size() == 0 || rows.front().null(0)) return fallback;
    return rows.front().integer(0);
}

// Only the sign changes and the number stays, so a repeated $1 still binds one value. "a = '$1'
// AND b = $2" becomes "a = '$1' AND b = ?2". A doubled quote inside a literal closes and reopens
// it, which leaves the state right.
std::string sqlite_placeholders(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '$') {
            c = '?';
        }
        out += c;
    }
    return out;
}

std::unique_ptr<Database> open_database(const std::string& url, int connections) {
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string path = url.substr(7);
        if (path.empty()) throw std::invalid_argument("資料庫網址 sqlite: 後面要接檔案路徑，例如 sqlite:class.db");
        return open_sqlite(path, connections);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return open_postgres(url, connections);
    throw std::invalid_argument("不認得的資料庫網址「" + url + "」：請用 sqlite:檔案路徑 或 postgresql://…");
}

}  // namespace classroom
