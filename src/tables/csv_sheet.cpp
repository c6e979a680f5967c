#include "tables/csv_sheet.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include <csv.h>

#include "host/utf8.h"


namespace tables {

namespace {

// What libcsv's callbacks fill in while the text is fed to it one physical line at a time,
// so that every callback knows the line it fired on. Each cell's bytes are written back into
// the text being read, after the cells before it: a cell is never longer than the text it was
// read from, and libcsv has read past it (it hands over a copy of its own), so the writing
// stays behind the reading. Each record is kept as where its cells start in the list of views
// until the list stops growing.
struct Reader {
    Reader(char* text, std::string_view whole)
        : text(text), lines(static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '\n')) + 1) {
        records.reserve(lines);
    }

    struct Record {
        int line = 0;
        std::size_t first = 0, count = 0;
    };
    char* text;  // the start of the text, where the cells are kept
    std::size_t lines;  // physical lines: records take at most one each
    std::size_t used = 0;
    std::vector<std::string_view> cells;
    std::vector<Record> records;
    Record current;
    int line = 0;
    int record_start = 1;  // the line the record being read began on
    bool current_blank = true;
    int bad_text_column = 0;  // the first cell on this line that is not UTF-8 text

    static void on_cell(void* bytes, std::size_t length, void* self) {
        auto& r = *static_cast<Reader*>(self);
        if (r.current.count == 0) r.current = {r.line, r.cells.size(), 0};
        const std::string_view cell(static_cast<const char*>(bytes), length);
        if (r.bad_text_column == 0 && host::first_invalid_utf8(cell) != std::string_view::npos)
            r.bad_text_column = static_cast<int>(r.current.count) + 1;
        char* kept = r.text + r.used;
        std::copy(cell.begin(), cell.end(), kept);
        r.used += length;
        r.cells.emplace_back(kept, length);
        ++r.current.count;
        r.current_blank = r.current_blank && cell.empty();
    }
    static void on_record_end(int, void* self) {
        auto& r = *static_cast<Reader*>(self);
        // The first record's width times the lines is room for the cells of a sheet of even
        // rows, made once instead of growing through millions of views.
        if (r.records.empty() && !r.current_blank) r.cells.reserve(r.current.count * r.lines);
        if (r.current_blank)
            r.cells.resize(r.current.first);  // its cells are empty: they took no text
        else
            r.records.push_back(r.current);
        r.current = {r.line, r.cells.size(), 0};
        r.current_blank = true;
        r.record_start = r.line + 1;
    }
};

// libcsv strips spaces and tabs around unquoted cells by default; a test that calls no character a
// space turns that off.
int keep_every_character(unsigned char) { return 0; }

std::string_view without_bom(std::string_view text) {
    // Left in place, the mark would become part of the first header cell and column() would not
    // find that name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

class Parser {
public:
    Parser() {
        // CSV_STRICT makes a stray quote an error, and CSV_STRICT_FINI does the same for a quote
        // still open at the end of the text.
        csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL);
        csv_set_space_func(&parser_, keep_every_character);
    }
    ~Parser() { csv_free(&parser_); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    bool feed(std::string_view chunk, Reader& reader) {
        // libcsv returns how many bytes it took; fewer than given means it stopped at an error.
        return csv_parse(&parser_, chunk.data(), chunk.size(), Reader::on_cell, Reader::on_record_end, &reader) ==
               chunk.size();
    }
    bool finish(Reader& reader) {
        return csv_fini(&parser_, Reader::on_cell, Reader::on_record_end, &reader) == 0;
    }
    std::string error() {
        if (csv_error(&parser_) == CSV_EPARSE) return "a quote inside a cell that is not quoted, or text after a closing quote";
        return csv_strerror(csv_error(&parser_));
    }

private:
    csv_parser parser_{};
};

}  // namespace

CellFailure::CellFailure(const std::string& file_label, int line, int column, const std::string& what,
                         const std::string& for_teacher)
    : host::Failure(host::FailureKind::BadData,
                    file_label + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what),
      line_(line), column_(column), detail_(what), for_teacher_(for_teacher) {}

void bad_cell(const std::string& file_label, int line, int column, const std::string& what,
              const std::string& for_teacher) {
    throw CellFailure(file_label, line, column, what, for_teacher);
}

std::string cell_failure_message(const CellFailure& failure) {
    const std::string where = "第 " + std::to_string(failure.column()) + " 欄：";
    if (!failure.for_teacher().empty()) return where + failure.for_teacher();
    return where + "無法讀取這一格（" + failure.detail() + "）";
}

std::size_t CsvSheet::need_column(const char* name, const std::string& file_label) const {
    const int c = column(name);
    if (c < 0) bad_cell(file_label, header_line, 1, std::string("no column ") + name,
                        std::string("標題列少了「") + name + "」這一欄；請從範本複製標題列");
    return static_cast<std::size_t>(c);
}

std::string_view cell_of(const CsvRecord& record, std::size_t c, const std::string& file_label) {
    if (c >= record.cells.size()) bad_cell(file_label, record.line, static_cast<int>(c) + 1, "the row is short",
                 "這一列的格子比標題列少；請補齊每一欄");
    return record.cells[c];
}

int whole_number_cell(std::string_view text, const std::string& file_label, int line, int column) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        const std::string shown(text);
        bad_cell(file_label, line, column, "not a whole number: " + shown, "「" + shown + "」不是整數；請只填數字");
    }
    return value;
}

int CsvSheet::column(std::string_view name) const {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return static_cast<int>(i);
    return -1;
}

CsvSheet parse_csv(std::string_view text, const std::string& file_label) {
    return parse_csv_text(std::string(text), file_label);
}

CsvSheet parse_csv_text(std::string whole, const std::string& file_label) {
    // The text is kept where the sheet will keep it before any cell views it.
    auto cells = std::make_shared<CsvSheet::Cells>();
    cells->text = std::move(whole);
    std::string_view text = without_bom(cells->text);
    Reader reader(cells->text.data(), text);
    Parser parser;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view chunk = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        ++reader.line;
        if (!parser.feed(chunk, reader))
            bad_cell(file_label, reader.line, static_cast<int>(reader.current.count) + 1, parser.error(),
                     "引號用法有誤：格子裡有引號時，整格要用引號括起來，格內的引號寫兩次（\"\"）");
        if (reader.bad_text_column > 0)
            bad_cell(file_label, reader.line, reader.bad_text_column,
                     "the text is not UTF-8 (saved as Big5 or another code page?): save the file as CSV UTF-8",
                     "這一格的文字不是 UTF-8（可能存成了 Big5）；請在試算表另存為「CSV UTF-8」");
        text.remove_prefix(chunk.size());
    }
    // An open quote swallows the rest of the file: the fault is where its record began.
    if (!parser.finish(reader))
        bad_cell(file_label, reader.record_start, static_cast<int>(reader.current.count) + 1,
                 "a quoted cell is never closed", "這一格的引號沒有結束；請補上結尾的引號");

    CsvSheet sheet;
    if (reader.records.empty()) return sheet;
    cells->views = std::move(reader.cells);
    const std::span<const std::string_view> all(cells->views);
    const auto cells_of = [&](const Reader::Record& r) { return all.subspan(r.first, r.count); };
    sheet.has_header = true;
    sheet.header_line = reader.records.front().line;
    for (const std::string_view cell : cells_of(reader.records.front())) sheet.header.emplace_back(cell);
    sheet.records.reserve(reader.records.size() - 1);
    for (std::size_t i = 1; i < reader.records.size(); ++i)
        sheet.records.push_back({reader.records[i].line, cells_of(reader.records[i])});
    sheet.cells = std::move(cells);
    return sheet;
}

}  // namespace tables
