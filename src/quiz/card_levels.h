// quiz/card_levels.h — the two levels of the card quizzes, as traits.
//
// Stage 1 (classification) and stage 2 (direction) read the same two tables, through the same
// pools, with the same question totals and card folders. A level names those; a quiz family
// (classification_quiz.h, direction_quiz.h) adds the names of its own classes and fields.
#pragma once

#include <memory>
#include <string>

#include "flow/counters.h"
#include "host/refs.h"
#include "host/texture.h"
#include "tables/pools.h"

namespace quiz {

struct Level1 {
    using Table = Stage1_Level1;
    using Row = Stage1_Level1Data;
    static constexpr const char* kTable = "Stage1_Level1";
    static constexpr const char* kRowsField = "Stage1_Level1Data";
    static constexpr const char* kCardFolder = "Lumeria/Level 1/";
    static constexpr const char* kTablePath = "ExcelData/Stage1_Level1";
    static void load() { QuestionDataPoolS1L1_01::f_InitPool_S1L1(); }
    static const tables::TableRef<Table>& table() { return QuestionDataPoolS1L1_01::m_Stage1_Level1; }
    static int total() { return V::Stage1_Level1_QustionTotal; }
};

struct Level2 {
    using Table = Stage1_Level2;
    using Row = Stage1_Level2Data;
    static constexpr const char* kTable = "Stage1_Level2";
    static constexpr const char* kRowsField = "Stage1_Level2Data";
    static constexpr const char* kCardFolder = "Lumeria/Level 2/";
    static constexpr const char* kTablePath = "ExcelData/Stage1_Level2";
    static void load() { QuestionDataPoolS1L2_01::f_InitPool_S1L2(); }
    static const tables::TableRef<Table>& table() { return QuestionDataPoolS1L2_01::m_Stage1_Level2; }
    static int total() { return V::Stage1_Level2_QustionTotal; }
};

// The card picture object of both quizzes.
inline constexpr const char* kCardImagePath = "Canvas/Question/QuestionTitleImg/Image";

// Sets the card of question `number` on the image of `card`: path = folder + number. A missing
// picture leaves the image without a sprite. When the level's table comes from a content
// folder, the shipped pictures show other accounts, so only the content folder's own pictures
// are used. The card's name label is cleared.
void show_card(const host::ObjectRef& card, std::string& path, const char* folder, int number,
               const std::string& table_path);

// A card without a picture shows the account's name on its label (when it has one).
void name_card(const host::ObjectRef& card, const std::string& name);

// The picture the card shows now (none for a plain card with the name).
std::shared_ptr<host::Sprite> card_picture(const host::ObjectRef& card);

}  // namespace quiz
