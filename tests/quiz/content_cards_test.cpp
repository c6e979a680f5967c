// A teacher's own card table: the shipped pictures show other accounts, so its cards show names.
#include <gtest/gtest.h>

#include <fstream>

#include "host/ui.h"
#include "quiz/classification_quiz.h"
#include "support/game_fixture.h"

namespace {

// Loads one card stage twice, first with the shipped resources and then after a restart onto a
// temporary content folder with its own table, and compares the title card. The helpers look the
// object up anew on each call, so they read the scene loaded last; a picture means a non-null
// sprite.
class ContentCardsTest : public test::GameTest {
protected:
    const host::Object& card() { return object("Canvas/Question/QuestionTitleImg/Image"); }
    std::string card_name() { return card().component<host::TextLabel>().text; }
    bool card_has_picture() { return card().component<host::Image>().sprite() != nullptr; }
};

TEST_F(ContentCardsTest, ACardOfATeachersTableShowsItsNameAndAShippedCardItsPicture) {
    load("S2_Stage1_1");
    frames(2);
    EXPECT_TRUE(card_has_picture());
    EXPECT_EQ(card_name(), "");

    test::TempDir content;
    std::filesystem::create_directories(content.path() / "ExcelData");
    // Both rows carry the same title, so the expected name does not depend on which number is
    // drawn.
    std::ofstream(content.path() / "ExcelData/Stage1_Level1.csv")
        << "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n"
           "1,資產,零用金,TRUE,FALSE\n2,資產,零用金,TRUE,FALSE\n";
    restart_with_content(content.path());
    load("S2_Stage1_1");
    frames(2);
    EXPECT_FALSE(card_has_picture()) << "card 1 of the shipped pictures is another account";
    EXPECT_EQ(card_name(), "零用金");
}

}  // namespace
