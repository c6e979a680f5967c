// The formula engine on muparser. On the desktop it is a module of its own, jiedai_formula.so,
// loaded by the first formula evaluated (tables/formula.cpp): Debian's muparser brings the
// OpenMP runtime with it, and only the developers' sheet check evaluates formulas, so a game
// that never runs it maps neither. The browser's program links it in.
#include <muParser.h>

#include "tables/formula.h"

namespace tables {

namespace {

class MuparserEngine : public FormulaEngine {
public:
    bool evaluate(const std::string& formula, const std::vector<FormulaValue>& values, double* result,
                  std::string* error) override {
        try {
            parser_.ClearVar();
            // Filled before binding: muparser keeps the address of every variable.
            copies_.clear();
            for (const FormulaValue& v : values) copies_.push_back(v.value);
            for (std::size_t i = 0; i < values.size(); ++i) parser_.DefineVar(values[i].name, &copies_[i]);
            parser_.SetExpr(formula);
            *result = parser_.Eval();
            return true;
        } catch (const mu::Parser::exception_type& e) {
            *error = e.GetMsg();
            return false;
        }
    }

private:
    mu::Parser parser_;
    std::vector<double> copies_;
};

}  // namespace

}  // namespace tables

extern "C" tables::FormulaEngine* jiedai_make_formula_engine() { return new tables::MuparserEngine(); }
