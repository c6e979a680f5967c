// Telling the player that a question table cannot be read.
#include <cctype>

#include "host/notices.h"
#include "tables/tables.h"

namespace tables {

namespace {
// The line in "FILE:LINE:COLUMN: what", or 0 when the failure names none.
int line_in(const std::string& what, const std::string& file) {
    // For file "a.csv", the text "a.csv:12:3: bad" gives 12: the digits start after the first
    // colon and the loop stops at the next one.
    const auto at = what.find(file + ":");
    if (at == std::string::npos) return 0;
    int line = 0;
    for (std::size_t i = at + file.size() + 1; i < what.size() && std::isdigit(static_cast<unsigned char>(what[i])); ++i)
        line = line * 10 + (what[i] - '0');
    return line;
}
}  // namespace

void tell_player_table_failed(const std::string& file, const host::Failure& failure, const std::string& back_button) {
    const int line = line_in(failure.what(), file);
    // 0 means no line is known, so the notice names the file alone.
    const std::string where = line > 0 ? file + " 第 " + std::to_string(line) + " 列" : file;
    const host::FailureKind kind = failure.kind();
    const auto* cell = dynamic_cast<const CellFailure*>(&failure);
    // The most specific wording wins: a cell failure's own message when it has text for the
    // teacher, then the kind, where BadData and MissingTable have their own phrases. Other kinds
    // end in the not-found wording.
    const std::string why = cell && !cell->for_teacher().empty() ? where + "：" + cell_failure_message(*cell)
                            : kind == host::FailureKind::BadData        ? where + "有誤"
                            : kind == host::FailureKind::MissingTable ? where + " 是空的"
                                                                      : "找不到 " + where;
    host::notify_player_for_scene("這一關的題目無法讀取\n" + why + "\n請按「" + back_button + "」離開");
}

}  // namespace tables
