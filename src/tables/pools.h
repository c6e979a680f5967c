// tables/pools.h — the static loaders that hold the question tables.
//
// Each pool loads its table(s) by fixed resource path, keeps them in public static fields,
// writes the row count to the debug log and records it as the question total in V. Every call
// loads again and replaces the field. When a table cannot be loaded (no file, a malformed
// file, a file without a row list) the field is left empty, no count line is written, the
// total keeps its previous value, and the Failure stops the calling routine; in f_InitPool a
// failure on Project_001 means Stage3_Level2 is not loaded either.
#pragma once

#include "tables/sheets.h"

class QuestionDataPool {
public:
    QuestionDataPool() = delete;
    static inline tables::TableRef<Project_001> m_Project_001{"QuestionDataPool.m_Project_001"};
    static inline tables::TableRef<Stage3_Level2> m_Stage3_Level2{"QuestionDataPool.m_Stage3_Level2"};
    // Project_001 ("第三關1級，題目總計N題", V::QustionTotal), then Stage3_Level2
    // ("第三關2級，題目總計N題", V::Stage3_Level2_QustionTotal).
    static void f_InitPool();
};

class QuestionDataPoolS1L1_01 {
public:
    QuestionDataPoolS1L1_01() = delete;
    static inline tables::TableRef<Stage1_Level1> m_Stage1_Level1{"QuestionDataPoolS1L1_01.m_Stage1_Level1"};
    // "第一和二關1級，題目總計N題", V::Stage1_Level1_QustionTotal.
    static void f_InitPool_S1L1();
};

class QuestionDataPoolS1L2_01 {
public:
    QuestionDataPoolS1L2_01() = delete;
    static inline tables::TableRef<Stage1_Level2> m_Stage1_Level2{"QuestionDataPoolS1L2_01.m_Stage1_Level2"};
    // "第一和二關2級，題目總計N題", V::Stage1_Level2_QustionTotal.
    static void f_InitPool_S1L2();
};

class DataPool {
public:
    DataPool() = delete;
    static inline tables::TableRef<CharacterCC> m_CharacterDT{"DataPool.m_CharacterDT"};
    // CharacterCC; the log line is the bare row count; no total.
    static void f_InitPool();
};
