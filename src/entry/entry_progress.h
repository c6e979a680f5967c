// entry/entry_progress.h — how far the player is towards clearing an entry stage.
//
// Every frame EntryProgress reads AnsFrequency, the count of scored entries, from the scorer
// class `scorer_class` on the object `scorer`, and writes "完成 N / goal 題" into `label`, N kept
// within 0 and goal. A scorer without that field stops the update with a failure line.
#pragma once

#include <string>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

class EntryProgress : public host::Component {
public:
    host::ObjectRef scorer;
    std::string scorer_class;
    host::ComponentRef<host::TextLabel> label;
    int goal = 10;

    void every_frame() override;
};
