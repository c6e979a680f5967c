// entry/entry_stage.h — what the two journal entry stages differ in, as two small traits types.
//
// The controllers, line judges, scorers and result views of the stages are written once over
// these: TwoLineEntry is stage 3 level 1 (table Project_001, two lines), FourLineEntry is stage 3
// level 2 (table Stage3_Level2, four lines, a fourth account "無" meaning no fourth line).
// Lines are counted from 0 in code and from 1 on screen and in field names ("Item_01").
#pragma once

#include <array>
#include <string>

#include "flow/counters.h"
#include "tables/pools.h"

namespace entry {

// The account text that marks a four-line entry without a fourth line.
inline const std::string kNoAccount = "無";
// The tag of a line's home cell, where its item rests while the line is unanswered.
inline const std::string kHomeTag = "Unanswered";
// The suffix of line `line` (0-based) in tags and field names: "_01".
inline std::string line_suffix(int line) { return "_0" + std::to_string(line + 1); }

template <class Row, std::size_t N>
struct EntryColumns {
    using Getter = const std::string& (Row::*)() const;
    std::array<Getter, N> item, amount, status;
};

struct TwoLineEntry {
    using Row = Project_001Data;
    using Rows = tables::List<Row>;
    static constexpr int kLines = 2;
    static constexpr const char* kRowsField = "Project_001Data";
    static constexpr const char* kTable = "Project_001";
    // Answer fields 1 and 2 are placed once, when the controller is created.
    static constexpr bool kPlacesFieldsEveryFrame = false;
    static constexpr bool kLastLineMayBeEmpty = false;
    static constexpr EntryColumns<Row, 2> kColumns{{&Row::Item_01, &Row::Item_02},
                                                   {&Row::Amount_01, &Row::Amount_02},
                                                   {&Row::Status_01, &Row::Status_02}};
    static int& question_total() { return V::QustionTotal; }
    static Rows pool_rows() { return QuestionDataPool::m_Project_001->dataList; }
};

struct FourLineEntry {
    using Row = Stage3_Level2Data;
    using Rows = tables::List<Row>;
    static constexpr int kLines = 4;
    static constexpr const char* kRowsField = "Stage3_Level2Data";
    static constexpr const char* kTable = "Stage3_Level2";
    // Answer fields 1 and 2 follow every new arrangement at once.
    static constexpr bool kPlacesFieldsEveryFrame = true;
    // A fourth account "無": no fourth line, hidden, and right while its item stays home.
    static constexpr bool kLastLineMayBeEmpty = true;
    static constexpr EntryColumns<Row, 4> kColumns{
        {&Row::Item_01, &Row::Item_02, &Row::Item_03, &Row::Item_04},
        {&Row::Amount_01, &Row::Amount_02, &Row::Amount_03, &Row::Amount_04},
        {&Row::Status_01, &Row::Status_02, &Row::Status_03, &Row::Status_04}};
    static int& question_total() { return V::Stage3_Level2_QustionTotal; }
    static Rows pool_rows() { return QuestionDataPool::m_Stage3_Level2->dataList; }
};

template <class Stage>
const std::string& item_of(const typename Stage::Row& row, int line) {
    return (row.*Stage::kColumns.item[line])();
}
template <class Stage>
const std::string& amount_of(const typename Stage::Row& row, int line) {
    return (row.*Stage::kColumns.amount[line])();
}
template <class Stage>
const std::string& status_of(const typename Stage::Row& row, int line) {
    return (row.*Stage::kColumns.status[line])();
}
template <class Stage>
const typename Stage::Row& row_numbered(const typename Stage::Rows& rows, int number) {
    return rows.Find(&Stage::Row::No, number);
}

// A field of a base class registered on the derived class C (the registry's field() wants a
// member of C itself).
template <class C, class T, class Base>
constexpr T C::*member_of(T Base::*member) {
    return static_cast<T C::*>(member);
}

}  // namespace entry
