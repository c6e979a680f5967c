// tables/sheet_cache.h — the tables one run of `jiedai check` reads, each parsed once.
//
// Several rules read the same table: the bank is read by its own rule, the account-name rule,
// the mock-exam plan rule and the summary, and a million-row bank parsed by each took seconds.
// A cache belongs to one check run (sheets_of gives the report's own) and keeps each file's
// sheet (and the bank's longest-key shares), or the failure it read as, under its path, size and modification time: a file changed
// during the run is read again. A file whose size or time cannot be had is read every time.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/checks.h"
#include "tables/csv_sheet.h"
#include "tables/bank_check.h"

namespace tables {

// The whole file's bytes, in one read where its size is known (a stream copy otherwise: a
// pipe); none when it cannot be opened.
std::string read_file(const std::filesystem::path& file);

class SheetCache {
public:
    // The file's sheet as parse_csv reads its bytes (a missing file reads as no bytes); throws
    // what parse_csv throws, on every call.
    std::shared_ptr<const CsvSheet> sheet(const std::filesystem::path& file, const std::string& file_label);
    // The longest-key shares of the questions of the file's sheet, read by read_bank_rows;
    // throws what it throws. They tell the questions each topic has as well.
    std::shared_ptr<const LongestKeyShares> key_shares(const std::filesystem::path& file, const std::string& file_label);

private:
    using Key = std::tuple<std::string, std::string, std::uintmax_t, std::filesystem::file_time_type::rep>;
    template <class T>
    struct Entry {
        std::shared_ptr<const T> value;
        std::exception_ptr failure;
    };
    std::map<Key, Entry<CsvSheet>> sheets_;
    std::map<Key, Entry<LongestKeyShares>> key_shares_;
};

// The cache of the run the report belongs to.
inline SheetCache& sheets_of(host::CheckReport& report) { return report.shared<SheetCache>(); }

}  // namespace tables
