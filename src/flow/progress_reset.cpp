#include "flow/progress_reset.h"

#include <vector>

#include "flow/counters.h"
#include "host/settings.h"

namespace {
std::vector<std::function<void()>>& progress_rules() {
    static std::vector<std::function<void()>> rules;
    return rules;
}
}  // namespace

bool flow::on_progress_reset(std::function<void()> clear) {
    progress_rules().push_back(std::move(clear));
    return true;
}

// The file decides: what the page says, and whether the run forgets anything, is what the save's
// one transaction did.
host::Save::ResetResult flow::reset_progress() {
    const host::Save::ResetResult result = host::settings().reset_progress();
    if (result != host::Save::ResetResult::Cleared) return result;
    V::x = 0;
    for (const auto& clear : progress_rules()) clear();
    return result;
}

std::string flow::reset_progress_words(host::Save::ResetResult result) {
    switch (result) {
    case host::Save::ResetResult::Cleared: return "進度已清除。";
    case host::Save::ResetResult::Refused: return "存檔寫不進去（磁碟可能滿了），進度沒有清除，都還在。";
    case host::Save::ResetResult::NotWritable: return "這次不能寫入存檔，進度沒有清除。";
    }
    return "";
}
