// The start-up makes the host beside the opening window: what the host writes to its log reaches
// stderr once the window is there, in full, and a start with no window says only that.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/game_fixture.h"
#include "support/xvfb.h"

namespace {

std::string shell_output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(StartUp, TheHostsLinesReachStderrOnceTheWindowOpensAndNotWhenItCannot) {
    // A teacher's folder with an entry the game will not read: the host logs it as it is made.
    test::TempDir data, content;
    std::filesystem::create_symlink("/etc/hostname", content.path() / "outside.csv");
    const std::string run = std::string(JIEDAI_BINARY) + " --data-dir " + data.path().string() + " --content " +
                            content.path().string();
    const std::string told = "content: " + (content.path() / "outside.csv").string();

    const std::string refused =
        shell_output("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + run + " 2>&1; echo status=$?");
    EXPECT_NE(refused.find("jiedai: no window: "), std::string::npos) << refused;
    EXPECT_NE(refused.find("status=1"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("content: "), std::string::npos) << refused;
    EXPECT_EQ(refused.find("提示："), std::string::npos) << refused;

    if (!test::installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    test::Xvfb x("1280x720x24");
    ASSERT_TRUE(x.started());
    const std::string shown = x.run("SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software " + run + " --frames 3 2>&1");
    EXPECT_EQ(count_of(shown, told), 1u) << shown;
    EXPECT_EQ(count_of(shown, "提示：內容資料夾裡有 1 個項目遊戲不會讀取"), 1u) << shown;
}

}  // namespace
