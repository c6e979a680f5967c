// tables/rows.h — the row records of the six tables.
//
// A row's fields are private; each has a public property: a getter named as the property
// (No(), Questiontitle()) and a setter set_<Property>(). columns() tells the loader which file
// column fills which field; the column names are the field names (no, questiontitle, ...).
// The game never changes a row once its table is loaded.
#pragma once

#include <string>
#include <tuple>

#include "tables/tables.h"

// A private field with its public property.
#define JIEDAI_ROW_FIELD(Type, Property, field)                   \
public:                                                           \
    const Type& Property() const { return field; }                \
    void set_##Property(Type value) { field = std::move(value); } \
                                                                  \
private:                                                          \
    Type field{};

namespace tables {

// The rows of the stage-1 tables: one account on a card.
class AccountRow {
    JIEDAI_ROW_FIELD(int, No, no)
    JIEDAI_ROW_FIELD(std::string, Assetaccounts, assetaccounts)
    JIEDAI_ROW_FIELD(std::string, Questiontitle, questiontitle)
    JIEDAI_ROW_FIELD(bool, Higherstatusbool, higherstatusbool)
    JIEDAI_ROW_FIELD(bool, Lowerstatusbool, lowerstatusbool)

public:
    static constexpr auto columns() {
        return std::make_tuple(column("no", &AccountRow::no), column("assetaccounts", &AccountRow::assetaccounts),
                               column("questiontitle", &AccountRow::questiontitle),
                               column("higherstatusbool", &AccountRow::higherstatusbool),
                               column("lowerstatusbool", &AccountRow::lowerstatusbool));
    }
};

}  // namespace tables

class Stage1_Level1Data : public tables::AccountRow {};
class Stage1_Level2Data : public tables::AccountRow {};

// A two-line journal entry.
class Project_001Data {
    JIEDAI_ROW_FIELD(int, No, no)
    JIEDAI_ROW_FIELD(std::string, Questiontitle, questiontitle)
    JIEDAI_ROW_FIELD(std::string, Item_01, item_01)
    JIEDAI_ROW_FIELD(std::string, Amount_01, amount_01)
    JIEDAI_ROW_FIELD(std::string, Status_01, status_01)
    JIEDAI_ROW_FIELD(std::string, Item_02, item_02)
    JIEDAI_ROW_FIELD(std::string, Amount_02, amount_02)
    JIEDAI_ROW_FIELD(std::string, Status_02, status_02)

public:
    static constexpr auto columns() {
        using R = Project_001Data;
        return std::make_tuple(tables::column("no", &R::no), tables::column("questiontitle", &R::questiontitle),
                               tables::column("item_01", &R::item_01), tables::column("amount_01", &R::amount_01),
                               tables::column("status_01", &R::status_01), tables::column("item_02", &R::item_02),
                               tables::column("amount_02", &R::amount_02), tables::column("status_02", &R::status_02));
    }
};

// A four-line journal entry; item_04 "無" marks an entry without a fourth line.
class Stage3_Level2Data {
    JIEDAI_ROW_FIELD(int, No, no)
    JIEDAI_ROW_FIELD(std::string, Questiontitle, questiontitle)
    JIEDAI_ROW_FIELD(std::string, Item_01, item_01)
    JIEDAI_ROW_FIELD(std::string, Amount_01, amount_01)
    JIEDAI_ROW_FIELD(std::string, Status_01, status_01)
    JIEDAI_ROW_FIELD(std::string, Item_02, item_02)
    JIEDAI_ROW_FIELD(std::string, Amount_02, amount_02)
    JIEDAI_ROW_FIELD(std::string, Status_02, status_02)
    JIEDAI_ROW_FIELD(std::string, Item_03, item_03)
    JIEDAI_ROW_FIELD(std::string, Amount_03, amount_03)
    JIEDAI_ROW_FIELD(std::string, Status_03, status_03)
    JIEDAI_ROW_FIELD(std::string, Item_04, item_04)
    JIEDAI_ROW_FIELD(std::string, Amount_04, amount_04)
    JIEDAI_ROW_FIELD(std::string, Status_04, status_04)

public:
    static constexpr auto columns() {
        using R = Stage3_Level2Data;
        using tables::column;
        return std::make_tuple(column("no", &R::no), column("questiontitle", &R::questiontitle),
                               column("item_01", &R::item_01), column("amount_01", &R::amount_01),
                               column("status_01", &R::status_01), column("item_02", &R::item_02),
                               column("amount_02", &R::amount_02), column("status_02", &R::status_02),
                               column("item_03", &R::item_03), column("amount_03", &R::amount_03),
                               column("status_03", &R::status_03), column("item_04", &R::item_04),
                               column("amount_04", &R::amount_04), column("status_04", &R::status_04));
    }
};

// A character sheet row.
class CharacterCCData {
    JIEDAI_ROW_FIELD(int, LV, lv)
    JIEDAI_ROW_FIELD(int, AGI, agi)
    JIEDAI_ROW_FIELD(int, STR, str)
    JIEDAI_ROW_FIELD(int, DEX, dex)
    JIEDAI_ROW_FIELD(std::string, NAME, name)
    JIEDAI_ROW_FIELD(int, Int_have_bug, int_have_bug)

public:
    static constexpr auto columns() {
        using R = CharacterCCData;
        using tables::column;
        return std::make_tuple(column("lv", &R::lv), column("agi", &R::agi), column("str", &R::str),
                               column("dex", &R::dex), column("name", &R::name),
                               column("int_have_bug", &R::int_have_bug));
    }
};

// A formula sheet row: the formula text of one statistic.
class CharacterFormulaData {
    JIEDAI_ROW_FIELD(std::string, Stat, stat)
    JIEDAI_ROW_FIELD(std::string, Formula, formula)

public:
    static constexpr auto columns() {
        using R = CharacterFormulaData;
        return std::make_tuple(tables::column("stat", &R::stat), tables::column("formula", &R::formula));
    }
};

#undef JIEDAI_ROW_FIELD
