/*
 * The check compares the exam plan with the question bank and reports every mismatch it finds, not
 * just the first. It counts the bank's questions by topic, then walks the plan row by row against
 * those counts while summing the planned total. Failures thrown by the readers become report
 * entries instead of leaving the check.
 */
#include "exam/exam_check.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "exam/exam_paper.h"
#include "tables/csv_sheet.h"

namespace {

namespace fs = std::filesystem;

const char* const kPlan = "ExcelData/MockExamPlan.csv";
const char* const kBank = "ExcelData/QuestionBank.csv";

// A file that cannot be opened gives an empty string, not an error, so it is up to the parser to
// judge the text.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void exam::check_plan(const fs::path& root, host::CheckReport& report) {
    if (!fs::exists(root / kPlan)) return report.problem(kPlan, 0, "the mock exam has no plan (topic,count)");
    std::map<std::string, int> in_bank;
    try {
        for (const exam::BankQuestion& q : exam::read_bank(read_file(root / kBank), kBank)) ++in_bank[q.topic];
    } catch (const host::Failure&) {
        return;  // the bank's own check names what is wrong with it
    }
    try {
        // The plan is parsed twice: read_plan() drops line numbers, while the sheet keeps them. It
        // yields one item per record in order, so plan[i] and records[i] are the same row.
        const tables::CsvSheet sheet = tables::parse_csv(read_file(root / kPlan), kPlan);
        const auto plan = exam::read_plan(read_file(root / kPlan), kPlan);
        std::set<std::string> seen;
        int total = 0;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const exam::PlanItem& item = plan[i];
            const int line = sheet.records[i].line;
            // Repeated and negative rows count too: 85 and -5 make 80, and then only the negative
            // count is reported.
            total += item.count;
            if (!seen.insert(item.topic).second) report.problem(kPlan, line, "topic " + item.topic + " is planned twice");
            if (item.count < 0) report.problem(kPlan, line, "topic " + item.topic + " has a negative count");
            const int have = in_bank.contains(item.topic) ? in_bank[item.topic] : 0;
            // A topic absent from the bank is reported even when its count is 0. With 12 in the
            // bank and 15 planned, the second message appears.
            if (have == 0)
                report.problem(kPlan, line, "topic " + item.topic + " has no question in the bank");
            else if (have < item.count)
                report.problem(kPlan, line, "topic " + item.topic + " has " + std::to_string(have) + " questions in the bank; the plan asks for " +
                                                std::to_string(item.count));
        }
        if (total != exam::kQuestions)
            report.problem(kPlan, sheet.header_line,
                           "the counts add up to " + std::to_string(total) + "; a paper has " + std::to_string(exam::kQuestions) + " questions");
    } catch (const tables::CellFailure& f) {
        report.problem(kPlan, f.line(), f.detail());
    } catch (const host::Failure& f) {
        report.problem(kPlan, 0, f.what());
    }
}

namespace {
const host::CheckRegistration kPlanCheck("mock_exam", exam::check_plan);
}  // namespace
