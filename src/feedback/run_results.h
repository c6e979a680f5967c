// feedback/run_results.h — the results panel of the stage just played, on 過關 and 遊戲結束.
//
// When its scene is created right after a stage's run (learn::run() not yet ended), RunResults
// ends the run (keeping its play in the save: cleared on 過關) and shows Panel: right, wrong,
// time-outs, accuracy, time, coins earned; accuracy per category (per topic on the panels);
// the run's last answer, marked, with its right answer and reason (the answer that ended the
// stage has had no moment of its own on the stage); then the run's misses, the last ones first,
// one block each, as tall as its wrapped text. The blocks that fit MissArea show; ScrollUp /
// ScrollDown move by one block (↑ ↓ and the wheel), PageUp / PageDown by what one view holds,
// and a drag on the list (DragScroll) moves it with the pointer. MissMore says which misses
// show. Loaded any other way (no run), the panel stays hidden. The scenes carry the panel's
// title; the slots' text boxes are as wide as lay_out() gives them (the block less its padding),
// so that a miss's line prepared ahead (prepare_miss_lines) is found by the screen's first frame.
// Buttons: PlayAgain (the same stage), NextStage (next level or stage), Review (今日複習),
// StageSelect (關卡選擇).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

namespace learn {
struct AnswerRecord;
// 「應付帳款 → 正確：負債。應付帳款屬於負債」
std::string miss_line(const AnswerRecord& miss);
// 「本關最後一題：應付帳款　× 答錯，正確是 負債。應付帳款屬於負債…」
std::string last_answer_line(const AnswerRecord& answer);
struct Run;
// While the game-over screen is being prepared (host::prepare_label), each miss's line in its
// list goes to the display ahead of it, as the miss is made. `handed`: the misses handed before;
// returns the misses handed now (as many as before while the screen is not prepared).
std::size_t prepare_miss_lines(const Run& run, std::size_t handed);
}  // namespace learn

class RunResults : public host::Component {
public:
    host::ObjectRef Panel;
    host::ComponentRef<host::TextLabel> Stats;
    host::ComponentRef<host::TextLabel> Categories;
    host::ComponentRef<host::TextLabel> Last;
    host::ComponentRef<host::TextLabel> MissTitle;
    host::ObjectRef MissArea;
    // The block slots, each a label in a child "Text" of its block's object.
    std::vector<host::ComponentRef<host::TextLabel>> Misses;
    host::ComponentRef<host::TextLabel> MissMore;
    host::ObjectRef Scroll;  // the scroll buttons, shown only when the misses do not all fit
    std::string stage;  // the stage the panel shows

    void created() override;
    void PlayAgain();
    void NextStage();
    void Review();
    void StageSelect();
    void ScrollUp() { scroll_to(first_ - 1); }
    void ScrollDown() { scroll_to(first_ + 1); }
    void PageUp();
    void PageDown() { scroll_to(first_ + std::max<int>(1, shown_)); }

    void scroll_to(int first);
    int first_miss_shown() const { return first_; }
    int misses_shown() const { return shown_; }

private:
    void lay_out();
    std::vector<std::string> miss_lines_;
    int first_ = 0;
    int shown_ = 0;
};

// On the miss list: a drag moves it a block for every block height the pointer travels.
class DragScroll : public host::Component {
public:
    host::ComponentRef<RunResults> Results;
    float Step = 56;  // pointer travel per block

    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
    void every_frame() override;

private:
    bool dragging_ = false;
    float from_y_ = 0;
    int from_first_ = 0;
};
