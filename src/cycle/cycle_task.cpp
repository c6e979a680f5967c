/*
 * Runs one accounting-cycle task around the steps that a derived task supplies. first_frame()
 * picks the case, starts the clock and opens the task, then either goes on from a kept play or
 * begins keeping a new one. After that every_frame() writes what changed, tick() writes the clock
 * and ends the task at its limit, and end() shows the result and drops the kept play. These later
 * writes wait for keeping_, and written_ mirrors what was last written, so the two must change
 * together.
 */
#include "cycle/cycle_task.h"

#include "host/clock.h"
#include "host/input.h"
#include "host/object.h"
#include "host/save.h"
#include "host/scenes.h"
#include "host/settings.h"
#include "host/logging.h"
#include "host/notices.h"

namespace cycle {

void CycleTask::first_frame() {
    case_ = chosen_case();
    // Without a case no clock or tick is started, and every_frame() returns at once, so frame() is
    // not reached with a null case_.
    if (!case_) {
        Notice->text = "沒有可用的案例，請按「返回」。";
        Finished = true;
        return;
    }
    CaseId = case_->id;
    cycle_ = &cycle_of(*case_);
    clock_.start(limit_minutes());
    host::start_repeating(*this, "tick");
    start();
    if (Finished) return;
    if (const std::optional<Kept> k = kept(task_word(), CaseId)) {
        if (k->seconds >= 0 && resume(*k)) {
            FirstTry = k->first_try;
            clock_.resume(k->seconds);
            Seconds = k->seconds;
            written_ = *k;
            keeping_ = true;
            host::log_line("繼續上次的練習：" + task_word() + " " + CaseId + "，第 " + std::to_string(k->step + 1) + " 步");
            if (clock_.used_up()) finish(true);
            return;
        }
        host::notify_player("存檔中這個練習的進度和案例對不上（案例可能改過了），這次從頭開始");
        forget_kept(task_word(), CaseId);
    }
    written_ = snapshot();
    keep_step(task_word(), CaseId, written_.step, FirstTry, Seconds);
    for (const auto& [cell, value] : written_.cells) keep_cell(task_word(), CaseId, cell, value);
    keeping_ = true;
}

void CycleTask::every_frame() {
    if (!case_) return;
    const host::Object* focus = host::focused_object();
    const bool moved = focus != last_focus_;
    last_focus_ = focus;
    frame(moved);
    keep_changes();
}

void CycleTask::tick() {
    if (Finished) return;
    const bool up = clock_.tick();
    Seconds = clock_.seconds();
    if (keeping_) keep_clock(task_word(), CaseId, Seconds);
    if (up) finish(true);
}

void CycleTask::keep_changes() {
    if (!keeping_ || Finished) return;
    Kept now = snapshot();
    if (now.step != written_.step || FirstTry != written_.first_try) {
        keep_step(task_word(), CaseId, now.step, FirstTry, Seconds);
        for (const auto& [cell, value] : now.cells) keep_cell(task_word(), CaseId, cell, value);
    } else {
        for (const auto& [cell, value] : now.cells)
            if (written_.cell(cell) != value) keep_cell(task_word(), CaseId, cell, value);
        // A cell emptied since the last write is gone from the snapshot; it is written as "" or
        // its old digits would come back on resume.
        for (const auto& [cell, value] : written_.cells)
            if (!now.cells.count(cell)) keep_cell(task_word(), CaseId, cell, "");
    }
    now.first_try = FirstTry;
    written_ = std::move(now);
}

void CycleTask::record(const std::string& cell, const std::string& question, const std::string& given, const std::string& expected,
                       const std::string& category, const std::string& reason, bool right, double seconds) {
    record_cell({CaseId, task_word(), cell, question, given, expected, category, reason, right, seconds});
    // One press can record several cells: the first queues a single keep for the end of the batch
    // and the others return here. The weak pointer covers a task destroyed before that.
    if (!keeping_ || keep_queued_) return;
    keep_queued_ = true;
    host::settings().at_batch_end([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        keep_queued_ = false;
        keep_changes();
    });
}

void CycleTask::end(bool by_time, const std::string& done_title, const std::string& summary, int right, int wrong,
                    const std::string& log_line, std::optional<bool> cleared) {
    Finished = true;
    ResultWindow->set_active(true);
    ResultTitle->text = by_time ? "時間到！" : done_title;
    ResultTitle->colour = by_time ? WrongColour : RightColour;
    ResultSummary->text = summary;
    record_task_play(host::scene_name(), right, wrong, Seconds, cleared.value_or(!by_time));
    host::log_line(log_line);
    if (keeping_) forget_kept(task_word(), CaseId);
    // Cleared last, since the forgetting above depends on it; a late frame or queued keep then
    // cannot write the ended play back.
    keeping_ = false;
}

}  // namespace cycle
