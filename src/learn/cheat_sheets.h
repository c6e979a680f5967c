// learn/cheat_sheets.h — the 小抄 pages bought with coins, kept, and opened on every stage.
//
// The pages are data (ExcelData/CheatSheets.csv: id, title, price, one row per line). The shop's
// 借貸法則 stays the pay-what-you-like sheet it always was (flow/money.h); these pages are bought
// once: buy_sheet() takes the price from the coins and keeps the page (setting "sheet.ID" = 1)
// in the same frame, so the save writes both in one transaction or neither. Bought pages are
// progress: 重設進度 clears them with the coins.
//
// SheetShop, in the shop, lists the pages with their prices: 購買 N 枚 (refused, with the reason
// on the panel, when the coins are short), or 查看 once bought. CheatSheetViewer shows the
// pages bought, a tab each (Tab1 … TabN), and holds the stage's clock while open (the time scale
// at 0, as 暫停 does); with none bought it says where they are sold. A table that cannot be read
// is told once on screen; the viewer and the shop then say so too.
#pragma once

#include <string>
#include <vector>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

namespace learn {

struct CheatSheet {
    std::string id, title;
    int price = 0;
    std::vector<std::string> lines;
};

// The pages in the table's order; empty when the table cannot be read (told once).
std::vector<CheatSheet> cheat_sheets();
bool owns_sheet(const std::string& id);
enum class Purchase { Bought, AlreadyOwned, TooFewCoins, NoSuchSheet };
Purchase buy_sheet(const std::string& id);

}  // namespace learn

class CheatSheetViewer : public host::Component {
public:
    host::ObjectRef Panel;
    std::vector<host::ObjectRef> Tabs;  // each with a Text child
    host::ComponentRef<host::TextLabel> Title;
    std::vector<host::ComponentRef<host::TextLabel>> Lines;
    host::ComponentRef<host::TextLabel> Note;
    host::Colour TabColour{220, 230, 240, 255};
    host::Colour ChosenTab{31, 78, 121, 255};
    host::Colour TabText{31, 78, 121, 255};
    host::Colour ChosenText{255, 255, 255, 255};

    void Open();
    void Close();
    void Tab1() { show(0); }
    void Tab2() { show(1); }
    void Tab3() { show(2); }
    void Tab4() { show(3); }
    // Opens on the page of that id (the shop's 查看).
    void open_page(const std::string& id);

private:
    void show(std::size_t tab);
    std::vector<learn::CheatSheet> owned_;
    bool open_ = false;
};

class SheetShop : public host::Component {
public:
    std::vector<host::ComponentRef<host::TextLabel>> Titles;
    std::vector<host::ComponentRef<host::TextLabel>> Actions;  // the captions of the rows' buttons
    host::ComponentRef<host::TextLabel> Notice;
    host::ComponentRef<CheatSheetViewer> Viewer;

    void enabled() override;
    void Row1() { press(0); }
    void Row2() { press(1); }
    void Row3() { press(2); }
    void Row4() { press(3); }

private:
    void press(std::size_t row);
    void show();
};
