#include "tables/sheet_checks.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/logging.h"
#include "host/registry.h"
#include "tables/pools.h"

namespace {

// A float as the log shows it: the fewest digits that read back as the same float, in plain
// decimals, with an exponent ("1E+15", "1E-05") only for very large or very small values.
std::string float_text(float value) {
    const float magnitude = std::fabs(value);
    const bool scientific = magnitude != 0 && (magnitude >= 1e15f || magnitude < 1e-5f);
    // The shortest form found by widening the precision until the text reads back as the
    // value (every standard library the game is built with has printf, not all float to_chars).
    std::array<char, 96> buffer{};
    for (int digits = 0; digits <= 60; ++digits) {
        std::snprintf(buffer.data(), buffer.size(), scientific ? "%.*e" : "%.*f", digits, double(value));
        if (std::strtof(buffer.data(), nullptr) == value) break;
    }
    std::string text(buffer.data());
    if (const auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

// The order matters: a formula can use the results of the entries above it. Each name is both the
// key looked up in the sheet and the log label.
constexpr std::array<std::pair<const char*, float PlayerStat::*>, 5> kStatistics{{
    {"STR", &PlayerStat::STR},
    {"DEX", &PlayerStat::DEX},
    {"ITL", &PlayerStat::ITL},
    {"HP", &PlayerStat::HP},
    {"MP", &PlayerStat::MP},
}};

}  // namespace

void GameMain::first_frame() {
    DataPool::f_InitPool();
    // Copying a List shares its rows, so this one stays valid even if the pool later reloads its
    // table.
    CharacterCC_Data = DataPool::m_CharacterDT->dataList;
    host::log_line(std::to_string(CharacterCC_Data.Find(&CharacterCCData::NAME, "KORVEL").LV()));
    host::log_line(std::to_string(CharacterCC_Data.Find(&CharacterCCData::NAME, "我是後來新增的傢伙").STR()));
    for (const CharacterCCData& row : CharacterCC_Data)
        host::log_line("Int Have Bug 不只不能用int,而且不能有空白 : " + std::to_string(row.Int_have_bug()));
}

// These are the names a formula may use; a statistic added to kStatistics must be listed here too
// before other formulas can refer to it.
std::vector<tables::FormulaValue> PlayerStat::formula_values() const {
    return {{"SkillLevel", static_cast<double>(SkillLevel)},
            {"STR", STR},
            {"DEX", DEX},
            {"ITL", ITL},
            {"HP", HP},
            {"MP", MP}};
}

void UnitTest_Formula::SetPlayer() {
    playerStatus.SkillLevel = 4;
    calculator.set_data_context(playerStatus);
    for (const auto& [name, property] : kStatistics) {
        // Narrowed to float before storing, so later formulas see the rounded value, not the full
        // double result.
        const float value = static_cast<float>(calculator.evaluate(GetFormula(name)));
        playerStatus.*property = value;
        host::log_line(std::string(name) + ": " + float_text(value));
    }
}

std::string UnitTest_Formula::GetFormula(const std::string& formulaName) {
    // The first use of fighterFormula loads the table when a path is set. The row reference stays
    // valid because the field keeps that table alive.
    const CharacterFormulaData& row = fighterFormula->dataList.Find(&CharacterFormulaData::Stat, formulaName);
    host::log_line(row.Formula());
    return row.Formula();
}

namespace {

const host::Registration<GameMain> kGameMain("GameMain", [](auto& c) {
    c.field("CharacterCC_Data", &GameMain::CharacterCC_Data);
});
const host::Registration<UnitTest_Formula> kUnitTestFormula("UnitTest_Formula", [](auto& c) {
    c.field("fighterFormula", &UnitTest_Formula::fighterFormula);
    c.routine("SetPlayer", &UnitTest_Formula::SetPlayer);
});

}  // namespace
