// tables/sheet_checks.h — two developer checks that exercise the table mechanism with sheets
// that hold no questions. They write to the debug log only and change no game state.
//
// GameMain, on its first frame: loads the character sheet through DataPool (which logs the row
// count), logs the lv of the first row named "KORVEL", the str of the first row named
// "我是後來新增的傢伙", and for every row "Int Have Bug 不只不能用int,而且不能有空白 : N".
//
// UnitTest_Formula, on its first frame (SetPlayer): SkillLevel 4, then STR, DEX, ITL, HP, MP in
// that order, each from its formula in fighterFormula (the formula line is logged), evaluated
// against the record as it stands, stored, and logged as "STR: 20". Each value is stored before
// the next formula runs, so a formula sees the statistics before it; later ones are still 0.
//
// A missing row or a formula that cannot be evaluated stops the check at that step (the host's
// guard logs one failure line); the lines and values before it stay.
#pragma once

#include <string>

#include "host/component.h"
#include "tables/formula.h"
#include "tables/sheets.h"

class GameMain : public host::Component {
public:
    tables::List<CharacterCCData> CharacterCC_Data;

    void first_frame() override;
};

// The player record of the formula check.
class PlayerStat : public tables::FormulaContext {
public:
    int SkillLevel = 0;
    float STR = 0;
    float DEX = 0;
    float ITL = 0;
    float HP = 0;
    float MP = 0;

    std::vector<tables::FormulaValue> formula_values() const override;
};

class UnitTest_Formula : public host::Component {
public:
    tables::TableRef<CharacterFormula> fighterFormula{"UnitTest_Formula.fighterFormula"};

    void first_frame() override { SetPlayer(); }
    void SetPlayer();
    std::string GetFormula(const std::string& formulaName);

    const PlayerStat& player_status() const { return playerStatus; }

private:
    tables::FormulaEvaluator calculator;
    PlayerStat playerStatus;
};
