// learn/stage_progress.h — progress on the stage selection.
//
// StageProgressView sits on the stage selection. When created it reads the plays in the save
// and writes, for each of its stages (scene names, in the order of Buttons and Labels), the best
// accuracy with ★ once the stage was cleared (「★ 90%」), nothing for a stage never played; it
// puts NextMarker (「下一關」) on the button of the first stage not yet cleared, and shows how
// many missed items wait for review on ReviewCaption (「錯題重練　錯題 12」). A label with room
// for words names the figure: its entry of Words goes before it (「★ 最佳正確率 90%」), so that a
// bare 「20%」 never stands under a button unexplained.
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

    void created() override;
};
