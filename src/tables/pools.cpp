/*
 * Fills the static table fields of the pools from CSV resources and registers those fields and
 * their loading routines with the host. The three question pools go through load_counted, which
 * loads, logs and then stores the row count in a V counter; DataPool calls load_into directly and
 * logs the bare number. A failure travels up as an exception, so the steps after it do not run.
 */
#include "tables/pools.h"

#include "flow/counters.h"
#include "host/logging.h"

namespace {

// Loads a table into its pool field and gives its row count; the field stays empty when the
// load or the count fails.
template <class T>
int load_into(tables::TableRef<T>& field, const std::string& resource_path) {
    // Cleared before loading, so a throw further down leaves no rows from an earlier call. It also
    // drops any path, so a later use of the empty field throws MissingTable instead of loading on
    // demand.
    field.reset();
    auto table = tables::load_table<T>(resource_path);
    int count = 0;
    try {
        // Count() throws when the file had no header; a header with no rows under it gives 0 and
        // passes. load_table has already returned here, so its own notice does not cover this
        // failure.
        count = table->dataList.Count();
    } catch (const host::Failure& f) {
        tables::tell_player_table_failed(resource_path + ".csv", f);  // a file with no rows at all
        throw;
    }
    field.assign(std::move(table));
    return count;
}

template <class T>
void load_counted(tables::TableRef<T>& field, const std::string& resource_path, const std::string& line,
                  int& total) {
    const int count = load_into(field, resource_path);
    host::log_line(line + std::to_string(count) + "題");
    total = count;
}

}  // namespace

void QuestionDataPool::f_InitPool() {
    load_counted(m_Project_001, "ExcelData/Project_001", "第三關1級，題目總計", V::QustionTotal);
    load_counted(m_Stage3_Level2, "ExcelData/Stage3_Level2", "第三關2級，題目總計", V::Stage3_Level2_QustionTotal);
}

void QuestionDataPoolS1L1_01::f_InitPool_S1L1() {
    load_counted(m_Stage1_Level1, "ExcelData/Stage1_Level1", "第一和二關1級，題目總計",
                 V::Stage1_Level1_QustionTotal);
}

void QuestionDataPoolS1L2_01::f_InitPool_S1L2() {
    load_counted(m_Stage1_Level2, "ExcelData/Stage1_Level2", "第一和二關2級，題目總計",
                 V::Stage1_Level2_QustionTotal);
}

void DataPool::f_InitPool() {
    host::log_line(std::to_string(load_into(m_CharacterDT, "ExcelData/CharacterCC")));
}

namespace {

const host::Registration<QuestionDataPool> kQuestionDataPool("QuestionDataPool", [](auto& c) {
    c.static_field("m_Project_001", &QuestionDataPool::m_Project_001)
        .static_field("m_Stage3_Level2", &QuestionDataPool::m_Stage3_Level2)
        .routine("f_InitPool", &QuestionDataPool::f_InitPool);
});
const host::Registration<QuestionDataPoolS1L1_01> kS1L1("QuestionDataPoolS1L1_01", [](auto& c) {
    c.static_field("m_Stage1_Level1", &QuestionDataPoolS1L1_01::m_Stage1_Level1)
        .routine("f_InitPool_S1L1", &QuestionDataPoolS1L1_01::f_InitPool_S1L1);
});
const host::Registration<QuestionDataPoolS1L2_01> kS1L2("QuestionDataPoolS1L2_01", [](auto& c) {
    c.static_field("m_Stage1_Level2", &QuestionDataPoolS1L2_01::m_Stage1_Level2)
        .routine("f_InitPool_S1L2", &QuestionDataPoolS1L2_01::f_InitPool_S1L2);
});
const host::Registration<DataPool> kDataPool("DataPool", [](auto& c) {
    c.static_field("m_CharacterDT", &DataPool::m_CharacterDT).routine("f_InitPool", &DataPool::f_InitPool);
});

}  // namespace
