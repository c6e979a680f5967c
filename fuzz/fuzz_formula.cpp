// Any text as a sheet-check formula over a record with a few named values: evaluating gives a
// finite number or a host::Failure, and never changes the record.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/failure.h"
#include "tables/formula.h"

namespace {
class Record : public tables::FormulaContext {
public:
    std::vector<tables::FormulaValue> formula_values() const override {
        return {{"STR", 12}, {"DEX", 7.5}, {"SkillLevel", 3}, {"Level", -2}};
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Record record;
    static tables::FormulaEvaluator calculator;
    calculator.set_data_context(record);
    try {
        const double result = calculator.evaluate(std::string(reinterpret_cast<const char*>(data), size));
        if (!std::isfinite(result)) std::abort();
    } catch (const host::Failure&) {
    }
    if (record.formula_values()[0].value != 12) std::abort();
    return 0;
}
