/*
 * Builds a starter content folder by copying the first two lines of each replaceable table out of
 * the shipped resources and adding a fixed Chinese README. The target is checked before anything
 * is created, and the first step that fails ends the run with a message on out and exit code 1.
 */
#include "app/new_content.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string>

namespace app {

namespace {

namespace fs = std::filesystem;

// The tables a teacher may replace, in the order the README explains them.
constexpr std::array kTables{"QuestionBank", "Project_001", "Stage3_Level2", "Stage1_Level1", "Stage1_Level2"};

// The header and the first data row of a shipped table: lines as the file has them (a quoted
// cell never spans lines in the shipped tables).
std::string header_and_example(const fs::path& file) {
    // Binary mode and getline take off just the newline, so a carriage return at the end of a
    // shipped line is carried over as it is.
    std::ifstream in(file, std::ios::binary);
    std::string header, example;
    std::getline(in, header);
    std::getline(in, example);
    // A UTF-8 byte order mark is dropped, so that the copy begins directly with the first column's
    // name.
    if (header.rfind("\xEF\xBB\xBF", 0) == 0) header.erase(0, 3);
    return header + "\n" + example + "\n";
}

// Written out byte for byte. The raw string ends at the first ASCII closing parenthesis followed
// by a double quote, so that pair cannot appear in the text.
const char* const kReadme = R"(借貸大挑戰：自編教材資料夾
================================

這個資料夾裡的表格會取代遊戲內建的同名表格，一個檔案換一個檔案；沒有放進來的表格，
遊戲照樣用內建的。請只留下你要改的表格，不改的檔案直接刪掉。

每個表格現在只有標題列和一列範例。用試算表軟體開啟、照範例的格式加題目，
存檔時選「CSV UTF-8（逗號分隔）」。表格至少要有兩列題目，編號 no 從 1 連續編到最後一列。

ExcelData/QuestionBank.csv   題板測驗與模擬考的選擇題
    no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation
    topic 是主題；四個選項都不相同；answer 填 A、B、C 或 D；explanation 寫出答案為何正確、
    最容易選錯的選項錯在哪裡。同一主題裡，答案剛好是最長選項的題目不要超過四分之一，
    否則學生不讀題也猜得到。題目太長、放不進題板時，檢查會告訴你。
    只有題庫、沒有模擬考出題比例時，模擬考從你的全部題目出題（不足 80 題時試卷較短）。

ExcelData/Project_001.csv    第三關 1 級：兩行的分錄
ExcelData/Stage3_Level2.csv  第三關 2 級：三、四行的分錄（只有三行時 item_04 填「無」，amount_04 留空）
    item 是科目、amount 是金額（寫成 $12,000）、status 填 J（借方）或 D（貸方）；
    每一筆的借方合計要等於貸方合計。topic 是主題；compose 填 TRUE 表示只看題目文字
    就能寫出唯一的分錄（「自己做分錄」只出這些題），否則填 FALSE。

ExcelData/Stage1_Level1.csv  第一、二關 1 級的科目卡片
ExcelData/Stage1_Level2.csv  第一、二關 2 級的科目卡片
    assetaccounts 是分類（資產、負債、權益、收入、費用），questiontitle 是科目名稱，
    higherstatusbool／lowerstatusbool 表示增加／減少是否記借方（TRUE 借方、FALSE 貸方）。
    業主往來借貸兩用，沒有單一的增加方向，不能放在卡片上。

科目名稱一律使用遊戲的科目表（安裝資料夾的 ExcelData/Accounts.csv）裡的名稱，例如
利息費用（不是利息支出）、水電瓦斯費（不是水電費）。要用表中沒有的科目，請把整份
Accounts.csv 複製到這裡的 ExcelData/，再加上新的科目。

改好之後先檢查，再用它來玩：

    jiedai check --content 這個資料夾 && jiedai --content 這個資料夾

檢查沒有問題時會印出「全部通過：N 題、M 筆分錄」；有問題時會列出檔案、第幾列、
哪裡不對、該怎麼改。把資料夾命名為 content 放在存檔資料夾（~/.local/share/jiedai/content），
遊戲不加 --content 也會使用它。
)";

}  // namespace

int write_new_content(const fs::path& resources, const fs::path& folder, std::ostream& out) {
    std::error_code ec;
    // A missing path or an empty directory passes; a plain file or a directory with anything in it
    // is refused. is_empty() answers false when it fails, so a directory that cannot be read is
    // refused too.
    if (fs::exists(folder, ec) && !(fs::is_directory(folder, ec) && fs::is_empty(folder, ec))) {
        out << folder.string() << "：這個位置已經有檔案；為了不覆寫你的教材，請指定一個新的（或空的）資料夾\n";
        return 1;
    }
    // Creates missing parents as well, and is no error when the empty folder is already there.
    fs::create_directories(folder / "ExcelData", ec);
    if (ec) {
        out << folder.string() << "：無法建立資料夾（" << ec.message() << "）\n";
        return 1;
    }
    for (const char* table : kTables) {
        const fs::path shipped = resources / "ExcelData" / (std::string(table) + ".csv");
        const fs::path written = folder / "ExcelData" / (std::string(table) + ".csv");
        std::ofstream file(written, std::ios::binary);
        file << header_and_example(shipped);
        // Flushing here brings out a failed open or a full disk while it can still be reported;
        // the destructor would swallow the error.
        if (!file.flush()) {
            out << written.string() << "：無法寫入\n";
            return 1;
        }
    }
    std::ofstream readme(folder / "README.txt", std::ios::binary);
    readme << kReadme;
    if (!readme.flush()) {
        out << (folder / "README.txt").string() << "：無法寫入\n";
        return 1;
    }
    out << "已建立教材資料夾 " << folder.string() << "：" << kTables.size()
        << " 個表格（各有標題列與一列範例）與說明 README.txt\n";
    return 0;
}

}  // namespace app
