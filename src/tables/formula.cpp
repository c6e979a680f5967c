/*
 * Runs a formula text through muparser against a fresh snapshot of the data context, and turns
 * parser errors and non-finite results alike into BadFormula.
 */
#include "tables/formula.h"

#include <cmath>

#include <muParser.h>

#include "host/failure.h"

namespace tables {

namespace {

[[noreturn]] void bad_formula(const std::string& formula, const std::string& what) {
    throw host::Failure(host::FailureKind::BadFormula, "\"" + formula + "\": " + what);
}

}  // namespace

FormulaEvaluator::FormulaEvaluator() : parser_(std::make_unique<mu::Parser>()) {}
// Defined here because the header only forward-declares mu::Parser, and unique_ptr needs the
// complete type to delete it.
FormulaEvaluator::~FormulaEvaluator() = default;

double FormulaEvaluator::evaluate(const std::string& formula) {
    // Without a context the list is empty, so a formula of plain numbers still works.
    const std::vector<FormulaValue> values = context_ ? context_->formula_values() : std::vector<FormulaValue>{};
    double result = 0;
    try {
        parser_->ClearVar();
        // Filled before binding: muparser keeps the address of every variable.
        copies_.clear();
        for (const FormulaValue& v : values) copies_.push_back(v.value);
        for (std::size_t i = 0; i < values.size(); ++i) parser_->DefineVar(values[i].name, &copies_[i]);
        parser_->SetExpr(formula);
        result = parser_->Eval();
    } catch (const mu::Parser::exception_type& e) {
        bad_formula(formula, e.GetMsg());
    }
    if (!std::isfinite(result)) bad_formula(formula, "the result is not a number");
    return result;
}

}  // namespace tables
