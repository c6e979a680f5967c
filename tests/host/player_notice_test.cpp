// The banner of a failure the player feels holds its whole text, however many lines it breaks into.
#include <gtest/gtest.h>

#include "host/player_notice.h"
#include "host/text_fit.h"

namespace {

TEST(PlayerNotice, TheBannerGrowsUntilItsTextStandsInsideIt) {
    const std::string one_line = "沒有音效裝置，遊戲會靜音執行";
    // Three lines' worth of a teacher's content set refused, as the class side posts it.
    const std::string three_lines =
        "老師的教材沒有通過檢查，這項作業無法開始：請告訴老師（ExcelData/Stage1_Level1.csv 第 1 列等 3 個問題）。"
        "其他作業和關卡照常可以練習，進度也照常保存在這台電腦上。";
    const host::Rect short_banner = host::PlayerNotices::banner_area(one_line);
    EXPECT_EQ(short_banner.h, 72);
    const host::Rect tall_banner = host::PlayerNotices::banner_area(three_lines);
    EXPECT_GT(tall_banner.h, 72);
    EXPECT_TRUE(host::text_fits(three_lines, {0, 0, tall_banner.w - 40, tall_banner.h}, host::PlayerNotices::kTextSize));
    EXPECT_FALSE(host::text_fits(three_lines, {0, 0, tall_banner.w - 40, 72}, host::PlayerNotices::kTextSize));
}

}  // namespace
