// Any bytes as each of the game's tables: reading either gives rows or a host::Failure, and the
// journal entry rules of `jiedai check` report on whatever rows there are.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "entry/entry_check.h"
#include "tables/sheets.h"

namespace {
template <class T>
void read_as(std::string_view text) {
    try {
        const auto table = tables::parse_table<T>(text, "fuzz.csv");
        if (table->dataList.exists())
            for (const auto& row : table->dataList) (void)tables::row_value(row);
    } catch (const host::Failure&) {
    }
}

// A resources root of its own that holds just the two entry tables, removed at exit.
struct EntryRoot {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("jiedai-fuzz-csv-" + std::to_string(getpid()));
    EntryRoot() { std::filesystem::create_directories(dir / "ExcelData"); }
    ~EntryRoot() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const std::filesystem::path& entry_root() {
    static const EntryRoot root;
    return root.dir;
}

void check_entries(std::string_view text) {
    for (const char* table : {"ExcelData/Project_001.csv", "ExcelData/Stage3_Level2.csv"})
        std::ofstream(entry_root() / table, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    std::ostringstream report;
    entry::check_entry_tables(entry_root(), report);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    read_as<Stage1_Level1>(text);
    read_as<Project_001>(text);
    read_as<Stage3_Level2>(text);
    read_as<CharacterCC>(text);
    read_as<CharacterFormula>(text);
    check_entries(text);
    return 0;
}
