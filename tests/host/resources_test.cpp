// A content folder over the resources: its files win, file by file; the rest comes from the root.
#include <gtest/gtest.h>

#include <fstream>

#include "host/failure.h"
#include "host/resources.h"
#include "support/game_fixture.h"

namespace {

void write(const std::filesystem::path& file, const std::string& text) {
    // An ofstream makes no folders, so without this the write into ExcelData would fail silently.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary: it closes at the end of the statement, and the text is on disk
    // before anything reads it.
    std::ofstream(file) << text;
}

TEST(ContentFolder, ItsFilesReplaceTheShippedOnesFileByFileAndNoPathLeavesEither) {
    test::TempDir root, content;
    write(root.path() / "ExcelData/Cards.csv", "shipped cards");
    write(root.path() / "ExcelData/Entries.csv", "shipped entries");
    write(content.path() / "ExcelData/Cards.csv", "teacher's cards");
    write(content.path() / "secret.csv", "beside the content");
    // The path goes into ExcelData and back out, which names content.path() itself; the folder's
    // files must be found even when its path is not in its plainest form.
    const host::Resources resources(root.path(), content.path() / "ExcelData" / "..");

    EXPECT_EQ(resources.read("ExcelData/Cards", ".csv"), "teacher's cards");
    EXPECT_EQ(resources.read("ExcelData/Entries", ".csv"), "shipped entries");
    EXPECT_TRUE(resources.from_content("ExcelData/Cards", ".csv"));
    // Entries.csv exists only under the root, so it can be read and still does not count as
    // content.
    EXPECT_FALSE(resources.from_content("ExcelData/Entries", ".csv"));
    EXPECT_FALSE(resources.from_content("../secret", ".csv"));
    EXPECT_THROW(resources.read("ExcelData/../../secret", ".csv"), host::Failure);
    EXPECT_EQ(host::Resources(root.path()).read("ExcelData/Cards", ".csv"), "shipped cards") << "no content folder";
}

}  // namespace
