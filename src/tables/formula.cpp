/*
 * Evaluates formula texts through an engine made on the first evaluate() and kept for later calls.
 * A missing engine, a rejected formula and a non-finite result all end in bad_formula, which
 * throws.
 */
#include "tables/formula.h"

#include <cmath>

#include "host/failure.h"
#include "host/program_module.h"

extern "C" tables::FormulaEngine* jiedai_make_formula_engine();

namespace tables {

namespace {

[[noreturn]] void bad_formula(const std::string& formula, const std::string& what) {
    throw host::Failure(host::FailureKind::BadFormula, "\"" + formula + "\": " + what);
}

FormulaEngine* make_engine(std::string* error) {
#ifdef JIEDAI_FORMULA_LINKED
    (void)error;
    return jiedai_make_formula_engine();
#else
    using Make = FormulaEngine* (*)();
    // The lookup is by plain name, which works because the factory is declared extern "C" and so
    // is not mangled.
    auto make = reinterpret_cast<Make>(
        host::program_module_symbol("JIEDAI_FORMULA_MODULE", "jiedai_formula.so", "jiedai_make_formula_engine", error));
    return make ? make() : nullptr;
#endif
}

}  // namespace

FormulaEvaluator::FormulaEvaluator() = default;
FormulaEvaluator::~FormulaEvaluator() = default;

double FormulaEvaluator::evaluate(const std::string& formula) {
    if (!engine_) {
        std::string error;
        engine_.reset(make_engine(&error));
        if (!engine_) bad_formula(formula, error);
    }
    // Without a context the list is empty, and a formula of numbers alone can still be evaluated.
    const std::vector<FormulaValue> values = context_ ? context_->formula_values() : std::vector<FormulaValue>{};
    double result = 0;
    std::string error;
    if (!engine_->evaluate(formula, values, &result, &error)) bad_formula(formula, error);
    if (!std::isfinite(result)) bad_formula(formula, "the result is not a number");
    return result;
}

}  // namespace tables
