// tables/tables.h — question tables: row lists, table data assets, loading by resource path.
//
// How to load a table by path:
//
//   auto t = tables::load_table<Stage1_Level1>("ExcelData/Stage1_Level1");  // reads the .csv
//   const Stage1_Level1Data& row = t->dataList.Find(&Stage1_Level1Data::No, 7);
//
// A component field that names its table in the scene is a tables::TableRef<T>: the scene gives
// the resource path as a string ("fighterFormula": "ExcelData/CharacterFormula") and the table
// is loaded the first time the field is used (ref->dataList). Pools keep TableRefs too.
//
// Failures, all host::Failure so the host's guard stops just the routine that meets them:
//   MissingResource / RefusedPath  no file at the path, or a path outside the resources
//   BadData      the file cannot be read as the table's rows: "FILE:LINE:COLUMN: what"
//   MissingTable a TableRef that holds no table, or a table without a row list (an empty file)
//   MissingRow   Find() met no row with the wanted value
//
// A file is UTF-8 CSV with a header row naming the row record's fields in any order (extra
// columns are ignored); whole numbers in decimal; booleans TRUE or FALSE in any case; texts
// exactly as written. Rows stay in file order: Find() is the first match in that order.
#pragma once

#include <array>
#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/assets.h"
#include "host/failure.h"
#include "host/registry.h"
#include "host/resources.h"
#include "host/value.h"
#include "tables/csv_sheet.h"

namespace tables {

// One field of a row record: its column name in the file and the member that holds it.
template <class Row, class T>
struct Column {
    const char* name;
    T Row::*member;
};
template <class Row, class T>
constexpr Column<Row, T> column(const char* name, T Row::*member) {
    return {name, member};
}

// A table's row list, shared like the data asset it belongs to. A default List is "no list":
// counting it or searching it throws MissingTable.
template <class Row>
class List {
public:
    List() = default;
    // No list at all, as a data asset without rows stored.
    explicit List(std::string label) : label_(std::move(label)) {}
    List(std::vector<Row> rows, std::string label)
        : rows_(std::make_shared<const std::vector<Row>>(std::move(rows))), label_(std::move(label)) {}

    bool exists() const { return rows_ != nullptr; }
    const std::vector<Row>& rows() const {
        if (!rows_) throw host::Failure(host::FailureKind::MissingTable, "row list of " + shown_label());
        return *rows_;
    }
    int Count() const { return static_cast<int>(rows().size()); }
    auto begin() const { return rows().begin(); }
    auto end() const { return rows().end(); }
    const Row& operator[](std::size_t i) const { return rows()[i]; }
    const std::string& label() const { return label_; }

    // The first row, in list order, whose getter gives the wanted value.
    template <class Getter, class Wanted>
    const Row& Find(Getter getter, const Wanted& wanted) const {
        for (const Row& row : rows())
            if (std::invoke(getter, row) == wanted) return row;
        throw host::Failure(host::FailureKind::MissingRow, shown_label() + ": no row with the value " + describe(wanted));
    }

private:
    template <class Wanted>
    static std::string describe(const Wanted& wanted) {
        if constexpr (std::is_arithmetic_v<Wanted>) return std::to_string(wanted);
        else return "\"" + std::string(wanted) + "\"";
    }
    std::string shown_label() const { return label_.empty() ? "a table" : label_; }

    std::shared_ptr<const std::vector<Row>> rows_;
    std::string label_;
};

// A table data asset: its four fields and nothing else.
template <class Row>
class Table {
public:
    using RowType = Row;
    std::string SheetName;
    std::string WorksheetName;
    std::optional<std::vector<Row>> dataArray;
    List<Row> dataList;

    // A data asset that stores no row array gets an empty one when it is enabled.
    void enabled() {
        if (!dataArray) dataArray.emplace();
    }
};

// --- reading cells --------------------------------------------------------------------------

struct CellPlace {
    const std::string& file;
    int line;
    int column;
    const char* name;
};

inline void read_cell(std::string_view cell, int& out, const CellPlace& at) {
    const char* end = cell.data() + cell.size();
    auto [ptr, ec] = std::from_chars(cell.data(), end, out);
    const std::string text(cell);
    if (text.empty() || ec != std::errc() || ptr != end)
        bad_cell(at.file, at.line, at.column, "\"" + text + "\" in column " + at.name + " is not a whole number",
                 std::string(at.name) + " 寫成「" + text + "」，不是整數；請只填數字");
}
inline void read_cell(std::string_view cell, bool& out, const CellPlace& at) {
    const std::string text(cell);
    std::string upper;
    for (char c : text) upper += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    if (upper != "TRUE" && upper != "FALSE")
        bad_cell(at.file, at.line, at.column, "\"" + text + "\" in column " + at.name + " is not TRUE or FALSE",
                 std::string(at.name) + " 寫成「" + text + "」；請填 TRUE 或 FALSE");
    out = upper == "TRUE";
}
inline void read_cell(std::string_view text, std::string& out, const CellPlace&) { out = text; }

inline int column_index(const CsvSheet& sheet, const char* name, const std::string& file_label) {
    const int i = sheet.column(name);
    if (i < 0)
        bad_cell(file_label, sheet.header_line, static_cast<int>(sheet.header.size()) + 1,
                 std::string("the header has no column named ") + name,
                 std::string("標題列少了「") + name + "」這一欄；請從範本複製標題列");
    return i;
}

template <class Row, class Col>
void read_one(const CsvRecord& record, int at, const Col& col, Row& row, const std::string& file_label) {
    const auto i = static_cast<std::size_t>(at);
    if (i >= record.cells.size())
        bad_cell(file_label, record.line, at + 1, std::string("the row has no cell for column ") + col.name,
                 std::string("這一列沒有「") + col.name + "」這一格；請補齊每一欄");
    read_cell(record.cells[i], row.*(col.member), CellPlace{file_label, record.line, at + 1, col.name});
}

// The rows of a sheet as records of type Row, one per data record, in file order.
template <class Row>
std::vector<Row> read_rows(const CsvSheet& sheet, const std::string& file_label) {
    constexpr auto columns = Row::columns();
    const auto index = std::apply(
        [&](const auto&... col) { return std::array{column_index(sheet, col.name, file_label)...}; }, columns);

    std::vector<Row> rows;
    rows.reserve(sheet.records.size());
    for (const CsvRecord& record : sheet.records) {
        Row row;
        std::size_t k = 0;
        std::apply([&](const auto&... col) { ((read_one(record, index[k++], col, row, file_label)), ...); },
                   columns);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A table of kind T from CSV text; file_label names the file in messages.
template <class T>
std::shared_ptr<T> parse_table(std::string_view csv_text, const std::string& file_label) {
    const CsvSheet sheet = parse_csv(csv_text, file_label);
    auto table = std::make_shared<T>();
    table->SheetName = T::kName;
    using Row = typename T::RowType;
    table->dataList = sheet.has_header ? List<Row>(read_rows<Row>(sheet, file_label), file_label) : List<Row>(file_label);
    table->enabled();
    return table;
}

// A table of kind T from the resources ("ExcelData/Stage1_Level1" reads ExcelData/Stage1_Level1.csv).
// A table the player's stage needs could not be read: said on screen, with the file and line
// and the way out, until the scene ends (the failure still stops the routine that met it).
// back_button is the label of the scene's way out, as the notice names it.
void tell_player_table_failed(const std::string& file, const host::Failure& failure,
                              const std::string& back_button = "返回");

template <class T>
std::shared_ptr<T> load_table(const std::string& resource_path) {
    try {
        const std::string text = host::resources().read(resource_path, ".csv");
        return parse_table<T>(text, resource_path + ".csv");
    } catch (const host::Failure& f) {
        tell_player_table_failed(resource_path + ".csv", f);
        throw;
    }
}

// A field that holds a loaded table: set by a pool, or named by resource path in a scene and
// loaded on first use. Using an empty one throws MissingTable naming the field.
template <class T>
class TableRef {
public:
    TableRef() = default;
    explicit TableRef(std::string label) : label_(std::move(label)) {}

    T& get() const {
        if (!table_ && !path_.empty()) table_ = load_table<T>(path_);
        if (!table_) throw host::Failure(host::FailureKind::MissingTable, label_.empty() ? T::kName : label_);
        return *table_;
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }

    bool loaded() const { return table_ != nullptr; }
    const std::shared_ptr<T>& table() const { return table_; }
    const std::string& path() const { return path_; }
    void set_path(std::string resource_path) {
        path_ = std::move(resource_path);
        table_.reset();
    }
    void assign(std::shared_ptr<T> table) { table_ = std::move(table); }
    void reset() {
        table_.reset();
        path_.clear();
    }

private:
    mutable std::shared_ptr<T> table_;
    std::string path_;
    std::string label_;
};

// Row records as automation values: an object of their fields.
template <class Row>
host::Value row_value(const Row& row) {
    host::Value::Object fields;
    std::apply([&](const auto&... col) { (fields.emplace_back(col.name, host::Value(row.*(col.member))), ...); },
               Row::columns());
    return host::Value(std::move(fields));
}

template <class Row>
concept RowRecord = requires { Row::columns(); };

template <class T>
host::Value table_value(const T& table) {
    auto rows = [](const auto& list) {
        host::Value::Array a;
        for (const auto& row : list) a.push_back(row_value(row));
        return host::Value(std::move(a));
    };
    host::Value::Object o;
    o.emplace_back("SheetName", host::Value(table.SheetName));
    o.emplace_back("WorksheetName", host::Value(table.WorksheetName));
    o.emplace_back("dataArray", table.dataArray ? rows(*table.dataArray) : host::Value());
    o.emplace_back("dataList", table.dataList.exists() ? rows(table.dataList) : host::Value());
    return host::Value(std::move(o));
}

}  // namespace tables

namespace host {

template <class Row>
    requires tables::RowRecord<Row>
struct FieldCodec<Row> {
    static void read(const Value& v, Row& out, const BindContext&) {
        std::apply([&](const auto&... col) {
            ((v.find(col.name) ? read_member(*v.find(col.name), out.*(col.member)) : void()), ...);
        }, Row::columns());
    }
    static Value write(const Row& row) { return tables::row_value(row); }

private:
    static void read_member(const Value& v, int& out) { out = static_cast<int>(v.as_int()); }
    static void read_member(const Value& v, bool& out) { out = v.as_bool(); }
    static void read_member(const Value& v, std::string& out) { out = v.as_string(); }
};

template <class Row>
struct FieldCodec<tables::List<Row>> {
    static void read(const Value& v, tables::List<Row>& out, const BindContext& ctx) {
        if (v.is_null()) return void(out = {});
        std::vector<Row> rows;
        FieldCodec<std::vector<Row>>::read(v, rows, ctx);
        out = tables::List<Row>(std::move(rows), "scene rows");
    }
    static Value write(const tables::List<Row>& list) {
        if (!list.exists()) return Value();
        Value::Array a;
        for (const Row& row : list) a.push_back(tables::row_value(row));
        return Value(std::move(a));
    }
};

template <class T>
struct FieldCodec<tables::TableRef<T>> {
    static void read(const Value& v, tables::TableRef<T>& out, const BindContext&) {
        if (v.is_null()) return out.reset();
        out.set_path(v.as_string());
    }
    static Value write(const tables::TableRef<T>& ref) {
        if (ref.loaded()) return tables::table_value(*ref.table());
        return ref.path().empty() ? Value() : Value(ref.path());
    }
};

}  // namespace host
