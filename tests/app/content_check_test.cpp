// `jiedai check --content DIR`: the teacher's files over the shipped ones, problems named by their own path.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/content_check.h"
#include "support/game_fixture.h"

namespace {

TEST(ContentCheck, ATeachersFileIsCheckedInPlaceOfTheShippedOneAndNamedByItsOwnPath) {
    test::TempDir content;
    std::filesystem::create_directories(content.path() / "ExcelData");
    const auto cards = content.path() / "ExcelData/Stage1_Level1.csv";
    std::ofstream(cards) << "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n"
                            "1,資產,現金,TRUE,FALSE\n"
                            "2,收入,服務收入,FALSE,TRUE\n";
    std::ostringstream out;
    EXPECT_EQ(app::check_with_content(test::real_resources(), content.path(), out), 1) << out.str();
    EXPECT_NE(out.str().find(cards.string() + " 第 3 列：「服務收入」已改名為「勞務收入」"), std::string::npos) << out.str();

    std::ostringstream none;
    EXPECT_EQ(app::check_with_content(test::real_resources(), content.path() / "missing", none), 1);
    EXPECT_NE(none.str().find("找不到這個教材資料夾"), std::string::npos) << none.str();
}

}  // namespace
