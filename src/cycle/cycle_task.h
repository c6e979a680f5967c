// cycle/cycle_task.h — what every accounting-cycle task is made of: the chosen case and its
// derived cycle, the top bar (title, clock, progress, notice), the result window, the colours
// of its cells, the clock, the focus ring choosing cells, the history of its cells, the play
// it records at the end, and the task kept partway in the save.
//
// A task says only its own steps:
//   start()               its opening on case_ and cycle_ (the clock is running already)
//   frame(focus_moved)    every frame; focus_moved is true once when the focus ring moves
//   finish(by_time)       its end: the last step done, or the clock's limit reached
//   resume(kept)          back to the step and the cells kept in the save; false when they do
//                         not fit the case (the task then starts from its beginning)
//   snapshot()            its step and the cells typed into it, as the save keeps them
// and, inside them, uses record() for every judged cell and end() for its result.
//
// Every frame the snapshot is held against what the save has and what changed is written
// (a new step with its cells, or the cells alone), and every second the clock; the end
// forgets it. A task that finds itself kept for the case goes on from there with the seconds
// it had played (a limit already reached ends it at once); a kept task that does not fit the
// case any more (a teacher changed it) starts again, and the player is told.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "books/cycle.h"
#include "cycle/cycle_play.h"
#include "cycle/task_clock.h"
#include "cycle/task_keep.h"
#include "flow/palette.h"
#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

namespace cycle {

class CycleTask : public host::Component {
public:
    host::ComponentRef<host::TextLabel> Title;
    host::ComponentRef<host::TextLabel> Clock;
    host::ComponentRef<host::TextLabel> Progress;
    host::ComponentRef<host::TextLabel> Notice;
    host::ObjectRef ResultWindow;
    host::ComponentRef<host::TextLabel> ResultTitle;
    host::ComponentRef<host::TextLabel> ResultSummary;
    host::Colour TextColour = palette::kBodyText;
    host::Colour MutedColour = palette::kMutedText;
    host::Colour RightColour = palette::kRightMark;
    host::Colour WrongColour = palette::kWrong;
    host::Colour CellColour = palette::kPanel;
    host::Colour ChosenColour = palette::kChosenBox;
    host::Colour WrongFill = palette::kWrongFill;
    std::string CaseId;
    int FirstTry = 0;
    int Seconds = 0;
    bool Finished = false;

    void first_frame() final;
    void every_frame() final;
    void tick();

    // The shared fields and routines, in a task's registration.
    template <class Builder>
    static void register_common(Builder& c) {
        c.field("Title", &CycleTask::Title).field("Clock", &CycleTask::Clock).field("Progress", &CycleTask::Progress);
        c.field("Notice", &CycleTask::Notice).field("ResultWindow", &CycleTask::ResultWindow);
        c.field("ResultTitle", &CycleTask::ResultTitle).field("ResultSummary", &CycleTask::ResultSummary);
        c.field("TextColour", &CycleTask::TextColour).field("MutedColour", &CycleTask::MutedColour);
        c.field("RightColour", &CycleTask::RightColour).field("WrongColour", &CycleTask::WrongColour);
        c.field("CellColour", &CycleTask::CellColour).field("ChosenColour", &CycleTask::ChosenColour);
        c.field("WrongFill", &CycleTask::WrongFill);
        c.field("CaseId", &CycleTask::CaseId).field("FirstTry", &CycleTask::FirstTry).field("Seconds", &CycleTask::Seconds);
        c.field("Finished", &CycleTask::Finished);
        c.routine("tick", &CycleTask::tick);
        c.on_reset([] { cycle::forget(); });
    }

protected:
    // The task's name in the history's items and in the save: "posting", "closing".
    virtual std::string task_word() const = 0;
    virtual void start() = 0;
    virtual void frame(bool focus_moved) = 0;
    virtual void finish(bool by_time) = 0;
    virtual bool resume(const Kept& kept) = 0;
    virtual Kept snapshot() const = 0;
    // The clock's limit for a new play: the page's setting unless the task has its own.
    virtual int limit_minutes() const { return clock_minutes(); }

    // A judged cell into the history, under this task and case. The step it moves the task on
    // to is kept in the same transaction, as the press that judged it ends: a kill between the
    // two would otherwise ask the step again and record its cells twice.
    void record(const std::string& cell, const std::string& question, const std::string& given, const std::string& expected,
                const std::string& category, const std::string& reason, bool right, double seconds);
    // The result: the window with its title and summary, the play in the history (cleared when
    // it ended before the limit, unless told otherwise), the log line, and nothing of the task
    // kept any more.
    void end(bool by_time, const std::string& done_title, const std::string& summary, int right, int wrong,
             const std::string& log_line, std::optional<bool> cleared = std::nullopt);
    const books::Case* case_ = nullptr;
    const books::Cycle* cycle_ = nullptr;
    TaskClock clock_;

private:
    void keep_changes();

    Kept written_;         // what the save holds of this play
    bool keeping_ = false;  // the play is kept (false before the first frame and after the end)
    const host::Object* last_focus_ = nullptr;  // compared only, never followed
    bool keep_queued_ = false;                  // keep_changes() waits for the transaction's end
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the queued keep's check that the task is still there
};

}  // namespace cycle
