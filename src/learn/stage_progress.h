// learn/stage_progress.h — progress on the stage selection.
//
// StageProgressView sits on the stage selection. When created it reads the plays in the save
// and writes, for each of its stages (scene names, in the order of Buttons and Labels), the best
// accuracy with ★ once the stage was cleared (「★ 90%」), nothing for a stage never played; it
// puts NextMarker (「下一關」) on the button of the first stage not yet cleared, and shows how
// many items today's review asks (「今日複習 12」) on ReviewCaption and the day's goal and streak
// on GoalCaption (daily_goal.h). A label with room for words names the figure: its entry of
// Words goes before it (「★ 最佳正確率 90%」), so that a bare 「20%」 never stands under a button
// unexplained.
//
// The path: PathStages in their order (第一關 1級 → … → 模擬考), one node each. A stage cleared
// reads 「★ 第一關 1級」 (green); the first not cleared is the next step, 「▶ …」 (amber); both
// are unlocked and load their stage. The nodes after the next step are locked on the path
// (plain, taking no press); every stage stays open from its own button above, as always.
//
// A first clear is celebrated on the path the first time the selection shows it: a banner
// (「★ 第一次過關：第一關 1級」 and the next step) with a chime and 過關's burst of stars
// (flow/celebration.h), which hides with the burst. The
// path remembers which clears it has shown (setting "path.shown", progress: 重設進度 clears it);
// a save from before the path shows its old clears without a celebration.
#pragma once

#include <string>
#include <vector>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

namespace learn {
struct StageProgress;
// 「★ 90%」 for a cleared stage, 「90%」 for one played, "" for one never played; words go
// before the figure (「★ 最佳正確率 90%」).
std::string progress_text(const StageProgress& progress, const std::string& words = "");
}  // namespace learn

class StageProgressView : public host::Component {
public:
    std::vector<std::string> Stages;
    std::vector<host::ObjectRef> Buttons;
    std::vector<host::ComponentRef<host::TextLabel>> Labels;
    std::vector<std::string> Words;  // per label; missing or empty: the figure alone
    host::ObjectRef NextMarker;
    host::ComponentRef<host::TextLabel> ReviewCaption;
    host::ComponentRef<host::TextLabel> GoalCaption;
    std::vector<std::string> PathStages;
    std::vector<std::string> PathNames;
    std::vector<host::ObjectRef> PathNodes;  // each an Image with a Text child
    host::Colour ClearedColour{35, 122, 75, 255};
    host::Colour NextColour{168, 84, 0, 255};
    host::Colour LockedColour{236, 231, 222, 255};
    host::Colour OpenText{255, 255, 255, 255};
    host::Colour LockedText{95, 90, 82, 255};
    host::ObjectRef Celebration;
    host::ComponentRef<host::TextLabel> CelebrationText;

    void created() override;

private:
    void show_path();
};
