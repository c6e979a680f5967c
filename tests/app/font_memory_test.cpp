// The font a screen looked up is kept in the save, and the next start of the game opens it
// from there while the file is unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/remembered_font.h"
#include "host/save.h"
#include "support/game_fixture.h"
#include "support/process.h"

namespace {

constexpr const char* kKey = "font_face";

host::RememberedFont remembered_in(const std::filesystem::path& data_dir) {
    return host::RememberedFont::from_text(host::Save::peek_text(data_dir.string(), kKey));
}

void run_offscreen(const std::filesystem::path& data_dir, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv = {JIEDAI_BINARY, "--control", "--headless", "--data-dir", data_dir.string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    test::Process game(argv);
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.ask("quit"), R"({"ok":true})");
}

TEST(FontMemoryApp, TheFirstStartRemembersTheFaceAndAStaleMemoryIsReplaced) {
    test::TempDir data;
    EXPECT_TRUE(remembered_in(data.path()).empty());
    EXPECT_FALSE(std::filesystem::exists(data.path() / "settings.db")) << "peeking makes no save";
    run_offscreen(data.path());
    const host::RememberedFont found = remembered_in(data.path());
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(found.still_on_disk());
    EXPECT_EQ(found.family, "Noto Sans CJK TC");

    // A memory of a file that still opens, reached by another name: the game opens it and
    // keeps the memory as it is.
    test::TempDir fonts;
    const auto link = fonts.path() / "face.ttc";
    std::filesystem::create_symlink(found.file, link);
    const host::RememberedFont linked = host::remember_font(link.string(), found.index, found.family);
    {
        host::Save store(data.path().string(), nullptr);
        ASSERT_TRUE(store.set_text(kKey, linked.as_text()));
    }
    run_offscreen(data.path());
    EXPECT_EQ(remembered_in(data.path()), linked);

    // The font updated since: looked up again, and the new face remembered.
    host::RememberedFont stale = linked;
    stale.modified_ns -= 1;
    {
        host::Save store(data.path().string(), nullptr);
        ASSERT_TRUE(store.set_text(kKey, stale.as_text()));
    }
    run_offscreen(data.path());
    EXPECT_EQ(remembered_in(data.path()), found);

    // --font names the face and leaves the memory alone.
    run_offscreen(data.path(), {"--font", link.string()});
    EXPECT_EQ(remembered_in(data.path()), found);
}

}  // namespace
