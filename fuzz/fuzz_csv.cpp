// Any bytes as each of the game's tables: reading either gives rows or a host::Failure.
#include <cstddef>
#include <cstdint>
#include <string_view>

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    read_as<Stage1_Level1>(text);
    read_as<Project_001>(text);
    read_as<Stage3_Level2>(text);
    read_as<CharacterCC>(text);
    read_as<CharacterFormula>(text);
    return 0;
}
