/*
 * Checks the mock exam's plan against the question bank and reports what a teacher has to correct.
 * The bank is first reduced to a number of questions per topic, then the plan's rows are compared
 * with those numbers one by one, and the sum is judged last. Problems are collected rather than
 * thrown, so one run can list several.
 */
#include "exam/exam_check.h"

#include <map>
#include <set>

#include "exam/exam_paper.h"
#include "tables/csv_sheet.h"
#include "tables/sheet_cache.h"

namespace {

namespace fs = std::filesystem;

const char* const kPlan = "ExcelData/MockExamPlan.csv";
const char* const kBank = "ExcelData/QuestionBank.csv";

}  // namespace

void exam::check_plan(const fs::path& root, host::CheckReport& report) {
    if (!fs::exists(root / kPlan)) return;  // the paper is drawn from the whole bank, and says so
    std::map<std::string, int> in_bank;
    try {
        for (const exam::BankQuestion& q : *tables::sheets_of(report).bank(root / kBank, kBank)) ++in_bank[q.topic];
    } catch (const host::Failure&) {
        return;  // the bank's own check names what is wrong with it
    }
    try {
        const tables::CsvSheet& sheet = *tables::sheets_of(report).sheet(root / kPlan, kPlan);
        const auto plan = exam::read_plan_sheet(sheet, kPlan);
        std::set<std::string> seen;
        int total = 0;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const exam::PlanItem& item = plan[i];
            // read_plan_sheet() adds one item per record in the same order, so the same index
            // finds the row's line number.
            const int line = sheet.records[i].line;
            // Repeated and negative rows count too: 50, 40 and -10 make 80, so only the negative
            // row is reported.
            total += item.count;
            if (!seen.insert(item.topic).second)
                report.problem(kPlan, line, "主題「" + item.topic + "」列了兩次；每個主題只列一次");
            if (item.count < 0) report.problem(kPlan, line, "主題「" + item.topic + "」的題數是負的；請填 0 以上的整數");
            // contains() keeps the lookup from adding an empty topic to the map.
            const int have = in_bank.contains(item.topic) ? in_bank[item.topic] : 0;
            if (have == 0)
                report.problem(kPlan, line, "題庫沒有主題「" + item.topic + "」的題目；請改用題庫裡的主題名稱，或刪除這一列");
            else if (have < item.count)
                report.problem(kPlan, line,
                               "主題「" + item.topic + "」在題庫只有 " + std::to_string(have) + " 題，計畫卻要出 " +
                                   std::to_string(item.count) + " 題；請減少題數或增加題目");
        }
        // A wrong sum belongs to no single row, so it is reported at the header.
        if (total != exam::kQuestions)
            report.problem(kPlan, sheet.header_line,
                           "各主題題數合計 " + std::to_string(total) + " 題；一份試卷是 " + std::to_string(exam::kQuestions) +
                               " 題，請調整題數");
    } catch (const tables::CellFailure& f) {
        report.problem(kPlan, f.line(), tables::cell_failure_message(f));
    } catch (const host::Failure& f) {
        report.problem(kPlan, 0, std::string("無法讀取模擬考計畫（") + f.what() + "）");
    }
}

namespace {
const host::CheckRegistration kPlanCheck("mock_exam", exam::check_plan);
}  // namespace
