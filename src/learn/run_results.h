// learn/run_results.h — the results panel of the stage just played, on 過關 and 遊戲結束.
//
// When its scene is created right after a stage's run (learn::run() not yet ended), RunResults
// ends the run (keeping its play in the save: cleared on 過關) and shows Panel: right, wrong,
// time-outs, accuracy, time, coins earned; accuracy per category (per topic on the panels);
// the run's misses, the last ones first so the last miss is always on show, each with its
// right answer and reason. Loaded any other way (no run), the panel stays hidden.
// Buttons: PlayAgain (the same stage), NextStage (next level or stage), Review (錯題重練),
// StageSelect (關卡選擇).
#pragma once

#include <string>
#include <vector>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

namespace learn {
struct AnswerRecord;
// The stage after this one: the levels in order, then the timed quiz, then the selection.
std::string next_stage(const std::string& stage);
// 「應付帳款 → 正確：負債。應付帳款屬於負債」
std::string miss_line(const AnswerRecord& miss);
}  // namespace learn

class RunResults : public host::Component {
public:
    host::ObjectRef Panel;
    host::ComponentRef<host::TextLabel> Title;
    host::ComponentRef<host::TextLabel> Stats;
    host::ComponentRef<host::TextLabel> Categories;
    host::ComponentRef<host::TextLabel> MissTitle;
    std::vector<host::ComponentRef<host::TextLabel>> Misses;
    host::ComponentRef<host::TextLabel> MissMore;
    std::string stage;  // the stage the panel shows

    void created() override;
    void PlayAgain();
    void NextStage();
    void Review();
    void StageSelect();
};
