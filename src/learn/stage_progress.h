// learn/stage_progress.h — progress on the stage selection.
//
// StageProgressView sits on the stage selection. When created it reads the plays in the save
// and writes, for each of its stages (scene names, in the order of Buttons and Labels), the best
// accuracy with ★ once the stage was cleared (「★ 90%」), nothing for a stage never played; it
// puts NextMarker (「下一關」) on the button of the first stage not yet cleared, and shows how
// many missed items wait for review on ReviewCaption (「錯題重練　錯題 12」).
#pragma once

#include <string>
#include <vector>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

namespace learn {
struct StageProgress;
// 「★ 90%」 for a cleared stage, 「90%」 for one played, "" for one never played.
std::string progress_text(const StageProgress& progress);
}  // namespace learn

class StageProgressView : public host::Component {
public:
    std::vector<std::string> Stages;
    std::vector<host::ObjectRef> Buttons;
    std::vector<host::ComponentRef<host::TextLabel>> Labels;
    host::ObjectRef NextMarker;
    host::ComponentRef<host::TextLabel> ReviewCaption;

    void created() override;
};
