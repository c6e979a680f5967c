// feedback/answer_feedback.h — the mark, the word and the right answer after every answer.
//
// AnswerFeedback sits on every stage scene (the generators add it). When created it starts the
// stage's run with the question source of its `form` (question_sources.h). Every frame it looks
// for a new answer and, when there is one, shows:
//   Mark    "✓ 答對" / "× 答錯" / "× 時間到" on a pill at the pressed control (a time-out, with no
//           control, puts it at the strip); never colour alone, the word is always there
//   Strip   for a miss: 「正確答案：負債」 and the one-line reason below it; in 第一關 only
//           「應付帳款不是資產」, so the card's retry is not given away; an entry lists its wrong
//           lines' reasons; a right answer: 「答對了！」 and the reason
// The strip stays until the next answer; the mark fades after MarkFrames frames. Neither takes
// a press, so both sit over the stage without ever holding up its play.
// It also runs the answer clock: seconds of scaled time since the last answer.
#pragma once

#include <cstdint>
#include <string>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

namespace learn {
struct Feedback;
}

class AnswerFeedback : public host::Component {
public:
    std::string form;       // S1L1 S1L2 S2L1 S2L2 S3L1 S3L2 Panel
    host::ObjectRef panels;  // the panel quizzes' Canvas/Panels
    host::ObjectRef Mark;
    host::ComponentRef<host::TextLabel> MarkText;
    host::ObjectRef Strip;
    host::ComponentRef<host::TextLabel> Answer;
    host::ComponentRef<host::TextLabel> Reason;
    // The right colour is darker than the game's green so that words on white and white words
    // on it both pass AA contrast.
    int MarkFrames = 90;
    bool MarkAtControl = true;  // false: the mark always goes by the strip
    host::Colour RightColour{30, 110, 65, 255};
    host::Colour WrongColour{192, 57, 43, 255};

    void created() override;
    void every_frame() override;

private:
    void show_latest();
    host::Vec3 mark_place(const learn::Feedback& f) const;
    std::uint64_t shown_ = 0;
    int mark_left_ = 0;
};
