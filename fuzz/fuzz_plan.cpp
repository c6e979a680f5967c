// Any bytes as the mock exam's plan (ExcelData/MockExamPlan.csv): reading it gives plan items or
// a host::Failure, and a paper drawn by it from the shipped bank holds only bank questions,
// each once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "exam/exam_paper.h"
#include "host/failure.h"

namespace {
const std::vector<exam::BankQuestion>& shipped_bank() {
    static const std::vector<exam::BankQuestion> bank = [] {
        std::ifstream in(std::string(JIEDAI_FUZZ_RESOURCES) + "/ExcelData/QuestionBank.csv", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return exam::read_bank(text.str(), "ExcelData/QuestionBank.csv");
    }();
    return bank;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<exam::PlanItem> plan;
    try {
        plan = exam::read_plan(text, "ExcelData/MockExamPlan.csv");
    } catch (const host::Failure&) {
        return 0;
    }
    std::mt19937 random(static_cast<unsigned>(size));
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const std::vector<int> paper = exam::draw_paper(shipped_bank(), plan, pick);
    std::set<int> seen;
    for (int no : paper)
        if (!exam::find_question(shipped_bank(), no) || !seen.insert(no).second) std::abort();
    return 0;
}
