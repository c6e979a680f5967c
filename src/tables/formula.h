// tables/formula.h — the formula evaluator of the sheet checks: muparser behind a small adapter.
// muparser sits in a module of its own (tables/muparser/), loaded by the first evaluate().
//
// A formula is a text from a data file, such as "SkillLevel * 5 + 10" or "(STR + DEX) * 2":
// numbers, + - * / ^, parentheses, comparisons, "a ? b : c", and muparser's functions (min,
// max, sum, avg, abs, sqrt, rint for rounding, ...). Names in it are the properties of the data
// context, a record that offers its values by name (FormulaContext).
//
//   tables::FormulaEvaluator calculator;
//   calculator.set_data_context(playerStatus);      // kept by reference, read at each evaluate
//   float str = float(calculator.evaluate("SkillLevel * 5"));
//
// evaluate() binds the names to copies of the record's values taken at that moment, so a
// formula that assigns ("STR = 20", which muparser accepts) changes only its copy: evaluating
// never writes to the record. A formula that cannot be evaluated — a syntax error, an unknown
// name, a result that is no number (1/0) — throws host::Failure{BadFormula} naming the formula
// and what is wrong, so the host's guard stops the routine at that formula; so does a formula
// module that cannot be loaded. muparser's own error type never leaves the module.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tables {

struct FormulaValue {
    std::string name;
    double value;
};

// A record whose properties formulas can name.
class FormulaContext {
public:
    virtual std::vector<FormulaValue> formula_values() const = 0;

protected:
    ~FormulaContext() = default;
};

// What the formula module makes: evaluates a formula with the names bound to the values given;
// false with the reason in *error when it cannot.
class FormulaEngine {
public:
    virtual ~FormulaEngine() = default;
    virtual bool evaluate(const std::string& formula, const std::vector<FormulaValue>& values, double* result,
                          std::string* error) = 0;
};

class FormulaEvaluator {
public:
    FormulaEvaluator();
    ~FormulaEvaluator();
    FormulaEvaluator(const FormulaEvaluator&) = delete;
    FormulaEvaluator& operator=(const FormulaEvaluator&) = delete;

    // The record must outlive the evaluator's use of it (the check owns both).
    void set_data_context(const FormulaContext& context) { context_ = &context; }
    double evaluate(const std::string& formula);

private:
    std::unique_ptr<FormulaEngine> engine_;
    const FormulaContext* context_ = nullptr;
};

}  // namespace tables
