// tables/sheets.h — the six table data assets, one type per table.
//
// Each is a tables::Table of its row record (SheetName, WorksheetName, dataArray, dataList);
// kName is the table's name, also the file stem of its CSV under ExcelData/.
#pragma once

#include "tables/rows.h"
#include "tables/tables.h"

class Stage1_Level1 : public tables::Table<Stage1_Level1Data> {
public:
    static constexpr const char* kName = "Stage1_Level1";
};
class Stage1_Level2 : public tables::Table<Stage1_Level2Data> {
public:
    static constexpr const char* kName = "Stage1_Level2";
};
class Project_001 : public tables::Table<Project_001Data> {
public:
    static constexpr const char* kName = "Project_001";
};
class Stage3_Level2 : public tables::Table<Stage3_Level2Data> {
public:
    static constexpr const char* kName = "Stage3_Level2";
};
class CharacterCC : public tables::Table<CharacterCCData> {
public:
    static constexpr const char* kName = "CharacterCC";
};
class CharacterFormula : public tables::Table<CharacterFormulaData> {
public:
    static constexpr const char* kName = "CharacterFormula";
};
