// tables/debug_log_view.h — the debug log on screen, for the developer check scenes.
//
// DebugLogView shows the lines written to the debug log since its scene was built on its row
// labels, one line per label in order; when there are more lines than labels the newest stay
// in view. Failure lines (the host's "FAILURE ..." lines) show in the wrong-answer colour so a
// check that stopped is plain to see. It only reads the log.
#pragma once

#include <cstddef>
#include <vector>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

class DebugLogView : public host::Component {
public:
    std::vector<host::ComponentRef<host::TextLabel>> rows;

    void created() override;
    void every_frame() override;

private:
    std::size_t first_line_ = 0;
};
