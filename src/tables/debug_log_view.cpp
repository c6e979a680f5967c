/*
 * Each frame copies the tail of the host's debug log into the row labels, counting from the log
 * length remembered by created().
 */
#include "tables/debug_log_view.h"

#include <algorithm>
#include <string>

#include "host/log.h"
#include "host/logging.h"
#include "host/registry.h"

namespace {

constexpr host::Colour kBodyText{0x1E, 0x1E, 0x1E, 0xFF};
constexpr host::Colour kFailureText{0xC0, 0x39, 0x2B, 0xFF};

}  // namespace

void DebugLogView::created() { first_line_ = host::debug_log().all_lines().size(); }

void DebugLogView::every_frame() {
    const auto& lines = host::debug_log().all_lines();
    // The min stops the unsigned subtraction from wrapping if the log is shorter than first_line_.
    // With first_line_ 10, 17 lines and 5 rows, written is 7, shown 5 and from 12.
    const std::size_t written = lines.size() - std::min(first_line_, lines.size());
    const std::size_t shown = std::min(written, rows.size());
    const std::size_t from = lines.size() - shown;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        host::TextLabel& label = *rows[i];
        label.text = i < shown ? lines[from + i] : std::string();
        label.colour = label.text.starts_with("FAILURE ") ? kFailureText : kBodyText;
    }
}

namespace {

const host::Registration<DebugLogView> kDebugLogView("DebugLogView", [](auto& c) {
    c.field("rows", &DebugLogView::rows);
});

}  // namespace
