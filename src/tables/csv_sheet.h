// tables/csv_sheet.h — a CSV file as a spreadsheet saves it, read into text cells.
//
// parse_csv() reads UTF-8 CSV text (RFC 4180 quoting, LF or CRLF line ends, an optional byte
// order mark) through libcsv, strictly: a stray quote or an unterminated quoted cell is an
// error. Cells are kept exactly as written (no trimming of spaces), because a classification
// with a trailing space is a different text to the game. The first non-blank record is the
// header; records whose cells are all empty (a spreadsheet's trailing blank rows) are dropped.
// A text with no records at all yields a sheet without a header: a table with no row list.
// A cell that is not well-formed UTF-8 (a file saved as Big5) is an error: the game would show
// it as broken characters.
//
// Errors throw host::Failure{BadData} with "FILE:LINE:COLUMN: what", LINE counted from 1 over
// physical lines, COLUMN the 1-based cell number within the record.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/failure.h"

namespace tables {

// A record's cells are views into text its sheet owns: a sheet of a million rows is a few
// blocks of memory, not millions of strings to make and free.
struct CsvRecord {
    int line = 0;  // physical line on which the record's first cell ends
    std::span<const std::string_view> cells;
};

struct CsvSheet {
    bool has_header = false;
    int header_line = 0;
    std::vector<std::string> header;
    std::vector<CsvRecord> records;  // data records, in file order; valid while the sheet or a copy lives

    // The text and the cell list the records view, shared by the sheet's copies.
    struct Cells {
        std::string text;
        std::vector<std::string_view> views;
    };
    std::shared_ptr<const Cells> cells;

    // Index of the header cell with this name, or -1.
    int column(std::string_view name) const;
    // Index of the header cell with this name; a bad_cell on the header line when there is none.
    std::size_t need_column(const char* name, const std::string& file_label) const;
};

CsvSheet parse_csv(std::string_view text, const std::string& file_label);
// The same, keeping the cells in the text it is given instead of a copy: for a large file.
CsvSheet parse_csv_text(std::string text, const std::string& file_label);

// A BadData failure that also keeps where it happened, for `jiedai check`.
class CellFailure : public host::Failure {
public:
    CellFailure(const std::string& file_label, int line, int column, const std::string& what,
                const std::string& for_teacher = {});
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& detail() const { return detail_; }
    // The same fault as a teacher editing the table reads it, in Chinese (may be empty).
    const std::string& for_teacher() const { return for_teacher_; }

private:
    int line_;
    int column_;
    std::string detail_;
    std::string for_teacher_;
};

// Throws a CellFailure: "FILE:LINE:COLUMN: what" for the log, for_teacher for `jiedai check`.
[[noreturn]] void bad_cell(const std::string& file_label, int line, int column, const std::string& what,
                           const std::string& for_teacher = {});

// "第 3 欄：…" — a cell's fault as `jiedai check` tells a teacher.
std::string cell_failure_message(const CellFailure& failure);

// The cell of column c of a record; a bad_cell when the row is too short to have one.
std::string_view cell_of(const CsvRecord& record, std::size_t c, const std::string& file_label);

// The whole number a cell holds; a bad_cell at (line, column) for anything else.
int whole_number_cell(std::string_view text, const std::string& file_label, int line, int column);

}  // namespace tables
