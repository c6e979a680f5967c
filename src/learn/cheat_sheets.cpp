/*
 * Reads the sheets from the table, sells them for coins and shows them. The table is parsed anew
 * at each call of cheat_sheets(), while ownership lives in the settings under key_of(id) and the
 * coins in V::x. SheetShop sells through buy_sheet() and hands a sheet already owned to
 * CheatSheetViewer, which works on its own list of owned sheets, refilled at each Open().
 */
#include "learn/cheat_sheets.h"

#include "flow/counters.h"
#include "host/assets.h"
#include "host/clock.h"
#include "host/notices.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/resources.h"
#include "host/save.h"
#include "host/settings.h"
#include "tables/csv_sheet.h"

namespace {
// What this stops game time for (host/game_clock.h).
const char* const kSheetReason = "cheat sheet";
}  // namespace

namespace learn {

namespace {
// The initialiser is there for its effect: it registers the pattern during static initialisation.
// The pattern must keep matching the prefix that key_of() writes.
[[maybe_unused]] const bool kSheetsAreProgress = host::SaveSchema::game().add_progress_keys("sheet.*");
constexpr const char* kTable = "ExcelData/CheatSheets";

std::string key_of(const std::string& id) { return "sheet." + id; }
}  // namespace

// Rows are grouped by adjacency: a row whose id equals the last sheet's adds a line to it, any
// other id starts a new sheet. Rows of one sheet must therefore stand together, and its title and
// price come from its first row. A failure anywhere gives an empty list, not the sheets read so
// far.
std::vector<CheatSheet> cheat_sheets() {
    std::vector<CheatSheet> sheets;
    try {
        const tables::CsvSheet table = tables::parse_csv(host::resources().read(kTable, ".csv"), "ExcelData/CheatSheets.csv");
        const int id = table.column("id"), title = table.column("title"), price = table.column("price"),
                  line = table.column("line");
        if (id < 0 || title < 0 || price < 0 || line < 0) throw std::runtime_error("欄位應為 id,title,price,line");
        for (const tables::CsvRecord& r : table.records) {
            // A row shorter than the header reads as empty text in its missing cells.
            const auto cell = [&](int c) { return static_cast<std::size_t>(c) < r.cells.size() ? std::string(r.cells[c]) : std::string(); };
            const int cost = tables::whole_number_cell(cell(price), "ExcelData/CheatSheets.csv", r.line, price + 1);
            if (sheets.empty() || sheets.back().id != cell(id)) sheets.push_back({cell(id), cell(title), cost, {}});
            sheets.back().lines.push_back(cell(line));
        }
    } catch (const std::exception& e) {
        host::notify_player(std::string("小抄資料無法讀取（ExcelData/CheatSheets.csv）：") + e.what());
        return {};
    }
    return sheets;
}

bool owns_sheet(const std::string& id) { return host::setting(key_of(id)) == 1; }

// Ownership is checked before the price, so a sheet already bought is never charged again, nor
// refused for lack of coins. The price comes from the table at the moment of buying. Having
// exactly the price is enough: 30 coins buy a sheet of 30 and leave 0.
Purchase buy_sheet(const std::string& id) {
    for (const CheatSheet& sheet : cheat_sheets()) {
        if (sheet.id != id) continue;
        if (owns_sheet(id)) return Purchase::AlreadyOwned;
        if (sheet.price > V::x) return Purchase::TooFewCoins;
        // The coins and the page change in one frame: the save keeps both or neither.
        V::x = V::x - sheet.price;
        // V::x is the running count and "score" its stored setting; both must move together.
        host::set_setting("score", V::x);
        host::set_setting(key_of(id), 1);
        return Purchase::Bought;
    }
    return Purchase::NoSuchSheet;
}

}  // namespace learn

void CheatSheetViewer::Open() {
    // Open() can run while the panel is already open, through open_page() for instance. The flag
    // keeps one stop_time() for the one release_time() in Close().
    if (!open_) {
        host::stop_time(kSheetReason);
        open_ = true;
    }
    owned_.clear();
    // Moving out of the list is fine because it is a temporary that lives just for this loop; the
    // id is read before the move.
    for (learn::CheatSheet& sheet : learn::cheat_sheets())
        if (learn::owns_sheet(sheet.id)) owned_.push_back(std::move(sheet));
    Panel->set_active(true);
    show(0);
}

void CheatSheetViewer::open_page(const std::string& id) {
    // Open() has to come first, as it fills owned_. It shows the first tab, which stays if the id
    // is not among the owned sheets.
    Open();
    for (std::size_t i = 0; i < owned_.size(); ++i)
        if (owned_[i].id == id) show(i);
}

void CheatSheetViewer::Close() {
    if (open_) host::release_time(kSheetReason);
    open_ = false;
    Panel->set_active(false);
}

// A tab past the owned sheets, such as 0 when there are none, leaves the sheet null, and the title
// and note then show the message for an empty collection.
void CheatSheetViewer::show(std::size_t tab) {
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        const bool used = i < owned_.size();
        Tabs[i]->set_active(used);
        if (!used) continue;
        Tabs[i]->component<host::Image>().colour = i == tab ? ChosenTab : TabColour;
        auto& text = Tabs[i]->child_or_throw("Text").component<host::TextLabel>();
        text.text = owned_[i].title;
        text.colour = i == tab ? ChosenText : TabText;
    }
    const learn::CheatSheet* sheet = tab < owned_.size() ? &owned_[tab] : nullptr;
    Title->text = sheet ? sheet->title + "小抄" : "還沒有小抄";
    // Goes over the labels, not the sheet's lines, so labels left over from a longer page are
    // blanked: 5 lines on 8 labels clear the last 3.
    for (std::size_t i = 0; i < Lines.size(); ++i)
        Lines[i]->text = sheet && i < sheet->lines.size() ? sheet->lines[i] : "";
    Note->text = sheet ? "" : "在關卡選擇的「金幣商店」→「更多小抄」用金幣購買，買一次就一直保留。";
}

void SheetShop::enabled() {
    // Cleared before show(), which may put its own message there when the table gives no sheets.
    Notice->text = "";
    show();
}

void SheetShop::show() {
    const auto sheets = learn::cheat_sheets();
    for (std::size_t i = 0; i < Titles.size() && i < Actions.size(); ++i) {
        // The whole row is the title's parent object, so hiding it takes the button along. Each
        // title must have a parent.
        host::Object& row = *Titles[i]->object().parent();
        const bool used = i < sheets.size();
        row.set_active(used);
        if (!used) continue;
        Titles[i]->text = sheets[i].title;
        Actions[i]->text = learn::owns_sheet(sheets[i].id) ? "✓ 已購買・查看" : "購買 " + std::to_string(sheets[i].price) + " 枚";
    }
    if (sheets.empty()) Notice->text = "小抄資料無法讀取，這次不能購買。";
}

// Rows follow the table's order, the same as in show(), so the index picks the sheet the player
// sees on that row.
void SheetShop::press(std::size_t row) {
    const auto sheets = learn::cheat_sheets();
    if (row >= sheets.size()) return;
    const learn::CheatSheet& sheet = sheets[row];
    switch (learn::buy_sheet(sheet.id)) {
    case learn::Purchase::Bought: Notice->text = "買到了！「" + sheet.title + "」小抄會一直保留，在每一關按「小抄」打開。"; break;
    case learn::Purchase::AlreadyOwned:
        if (Viewer.alive()) Viewer->open_page(sheet.id);
        break;
    case learn::Purchase::TooFewCoins:
        Notice->text = "金幣不足：「" + sheet.title + "」要 " + std::to_string(sheet.price) + " 枚，你有 " +
                       std::to_string(V::x) + " 枚。";
        break;
    case learn::Purchase::NoSuchSheet: break;
    }
    // Redrawn so that a row just bought changes from its price to the caption for viewing. With
    // sheets present, show() leaves the notice alone and the message set above stays.
    show();
}

namespace {
// Tabs may hold any number of objects, but the routines end at Tab4: a fifth tab needs its own
// method in the class and its line here.
const host::Registration<CheatSheetViewer> kCheatSheetViewer("CheatSheetViewer", [](auto& c) {
    c.field("Panel", &CheatSheetViewer::Panel).field("Tabs", &CheatSheetViewer::Tabs);
    c.field("Title", &CheatSheetViewer::Title).field("Lines", &CheatSheetViewer::Lines).field("Note", &CheatSheetViewer::Note);
    c.field("TabColour", &CheatSheetViewer::TabColour).field("ChosenTab", &CheatSheetViewer::ChosenTab);
    c.field("TabText", &CheatSheetViewer::TabText).field("ChosenText", &CheatSheetViewer::ChosenText);
    c.routine("Open", &CheatSheetViewer::Open).routine("Close", &CheatSheetViewer::Close);
    c.routine("Tab1", &CheatSheetViewer::Tab1).routine("Tab2", &CheatSheetViewer::Tab2);
    c.routine("Tab3", &CheatSheetViewer::Tab3).routine("Tab4", &CheatSheetViewer::Tab4);
});
// The same holds for the rows: Titles and Actions can grow, yet a fifth row needs a Row5 to be
// pressed.
const host::Registration<SheetShop> kSheetShop("SheetShop", [](auto& c) {
    c.field("Titles", &SheetShop::Titles).field("Actions", &SheetShop::Actions);
    c.field("Notice", &SheetShop::Notice).field("Viewer", &SheetShop::Viewer);
    c.routine("Row1", &SheetShop::Row1).routine("Row2", &SheetShop::Row2);
    c.routine("Row3", &SheetShop::Row3).routine("Row4", &SheetShop::Row4);
});
}  // namespace
