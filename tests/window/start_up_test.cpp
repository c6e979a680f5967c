// What a screen's start skips when it safely can: looking the font up again while the file an
// earlier start found is unchanged, launching a message bus when there is none, and parsing a
// compose table for text nobody types.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/remembered_font.h"
#include "host/sdl/font.h"
#include "host/sdl/video_start.h"
#include "support/game_fixture.h"

namespace {

using host::RememberedFont;

// Checks what a start remembers or decides, partly with literal values and partly with a real font
// file. A RememberedFont is stored through as_text and from_text, judged by still_on_disk, and
// handed to find_cjk_face, which uses its file or looks the face up again. The FontMemoryTest
// cases share a looked-up face and a link to it. The bus and compose functions take their settings
// as arguments, null standing for unset, so no test has to change the process environment.
TEST(RememberedFontTest, ItsTextGivesItBackWholeAndAnythingElseReadsAsNothingRemembered) {
    // The tab in the path is deliberate: tabs also separate the fields, and the file name must
    // still come back whole.
    const RememberedFont font{"/fonts/a b\tc.ttc", 3, "Noto Sans CJK TC", 19484784, 1643274435123456789LL};
    EXPECT_EQ(RememberedFont::from_text(font.as_text()), font);
    const std::string text = font.as_text();
    // In turn: empty, the tag alone, the file cut off, another tag in the first five characters, a
    // number that isn't one, and a field too few.
    const std::vector<std::string> others = {"", "font1", text.substr(0, text.find("/fonts")), "font2" + text.substr(5),
                                             "font1\tx\t1\t2\tF\t/f.ttc", "font1\t1\t2\t3\t/f.ttc"};
    for (const std::string& other : others)
        EXPECT_TRUE(RememberedFont::from_text(other).empty()) << other;
    EXPECT_EQ(RememberedFont{}.as_text(), "");
}

// The system's face, reached through a link in a folder fontconfig never looks in: a face found
// there can only have come from the memory.
class FontMemoryTest : public ::testing::Test {
protected:
    // The link is made in the body, after all members are set; link_ is built from dir_, so it
    // must stay declared below it.
    FontMemoryTest() : system_(host::sdl::find_cjk_face("")) {
        std::filesystem::create_symlink(system_.file, link_);
    }
    // Remembers the path of the link and not of its target, which lets a test tell a remembered
    // face from one looked up.
    RememberedFont remembered() const { return host::remember_font(link_.string(), system_.index, system_.family); }

    host::sdl::FontFace system_;
    test::TempDir dir_;
    std::filesystem::path link_ = dir_.path() / "remembered.ttc";
};

TEST_F(FontMemoryTest, AnUnchangedRememberedFileIsOpenedWithoutLookingTheFaceUp) {
    const RememberedFont memory = remembered();
    ASSERT_FALSE(memory.empty());
    EXPECT_TRUE(memory.still_on_disk());
    const host::sdl::FontFace face = host::sdl::find_cjk_face("", memory);
    EXPECT_EQ(face.file, link_.string());
    EXPECT_EQ(face.index, system_.index);
    // This name comes from the lookup in the constructor, so the test needs that family installed.
    EXPECT_EQ(face.family, "Noto Sans CJK TC");
    host::sdl::CjkFont font(face);
    EXPECT_NE(font.at(24), nullptr);
}

TEST_F(FontMemoryTest, AMovedUpdatedOrResizedFileIsLookedUpAgainAndAGivenFileWins) {
    struct Case {
        const char* what;
        RememberedFont memory;
    };
    // Three separate copies, each spoiled in one field only, so each check has to notice its own
    // change. A single nanosecond or byte is enough.
    RememberedFont updated = remembered(), resized = remembered(), moved = remembered();
    updated.modified_ns += 1;
    resized.size -= 1;
    moved.file = (dir_.path() / "gone.ttc").string();
    for (const Case& c : {Case{"updated", updated}, Case{"resized", resized}, Case{"moved", moved}}) {
        EXPECT_FALSE(c.memory.still_on_disk()) << c.what;
        // Getting the system's path and not the link's shows that the memory was passed over.
        EXPECT_EQ(host::sdl::find_cjk_face("", c.memory).file, system_.file) << c.what;
    }
    // The memory is valid here and names the link, so only the given file can lead to this result.
    EXPECT_EQ(host::sdl::find_cjk_face(system_.file, remembered()).file, system_.file)
        << "--font names the file whatever the save remembers";
}

TEST(SessionBusTest, OnlyAStartWithNoBusAnywhereIsPointedAtNone) {
    test::TempDir runtime, with_bus;
    // The temporary stream closes at the end of the statement, leaving an empty plain file; its
    // presence under that name is enough to count as a bus.
    std::ofstream((with_bus.path() / "bus").string()) << "";
    // The cases keep bare pointers into these strings, so they must live as long as the loop.
    const std::string empty_runtime = runtime.path().string(), bus_runtime = with_bus.path().string();
    struct Case {
        const char* address;
        const char* runtime_dir;
        std::string expected;
    };
    // An empty answer means the address is left alone. An address that is set but empty still
    // counts as set, while an empty runtime directory is treated like an unset one.
    for (const Case& c : {
             Case{nullptr, nullptr, "unix:path=/nonexistent/jiedai/bus"},
             Case{nullptr, "", "unix:path=/nonexistent/jiedai/bus"},
             Case{nullptr, empty_runtime.c_str(), "unix:path=" + empty_runtime + "/bus"},
             Case{nullptr, bus_runtime.c_str(), ""},
             Case{"unix:path=/run/user/1000/bus", nullptr, ""},
             Case{"", empty_runtime.c_str(), ""},
         })
        EXPECT_EQ(host::sdl::unreachable_bus_address(c.address, c.runtime_dir), c.expected)
            << (c.address ? c.address : "unset") << " / " << (c.runtime_dir ? c.runtime_dir : "unset");
}

TEST(ComposeTableTest, AnEmptyTableIsNamedUnlessThePlayerNamedOne) {
    EXPECT_EQ(host::sdl::compose_file_to_name(nullptr), "/dev/null");
    EXPECT_EQ(host::sdl::compose_file_to_name("/home/p/.XCompose"), "");
    // Set but empty is the player's choice too, unlike null, so no table is named.
    EXPECT_EQ(host::sdl::compose_file_to_name(""), "");
}

}  // namespace
