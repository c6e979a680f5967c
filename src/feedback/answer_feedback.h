// feedback/answer_feedback.h — what the player is told about the question just answered.
//
// AnswerFeedback sits on every stage scene (the generators add it). When created it starts the
// stage's run and asks the learning layer to tell it of each answer, which the stage hands the
// layer with the question it asked (learn/learning.h). Told, inside the stage's own routine and so in the frame of
// the answer, it fills the strip, which the scene places where it covers none of the stage's
// controls:
//   Mark    "✓ 答對" / "× 答錯" / "× 時間到" at the strip's left end (never colour alone)
//   Answer  about the answered question, since the stage may already show the next one:
//           「上一題：工作底稿的性質為何？　你選 (B) …，正確是 (D) …」
//   Reason  the reason (an entry's wrong lines, a panel's explanation)
// Where the question stays open (第一關's card after a miss, a panel after a wrong choice, a card
// after a time-out) it says only what is not right, 「(B) … 不對」, and the answer and reason come
// when the question ends. The strip stays until the next answer and takes no press.
//
// With the player's 「看完解析再繼續」 (flow/player_settings.h), an answer also opens Explain:
// the stage's pause holds time still (PauseMenu::hold) while the answered question shows with
// its mark, its choices with the right one marked ✓ and the one chosen ×, the card's picture
// and the reason, until Continue (繼續, Enter or Space). The stage itself has already gone on
// as it always does. A scored entry has its own window with the right entry, which is that
// pause already; Explain then stays shut.
//
// It also runs the answer clock: seconds of scaled time since the last answer, and hands the
// game-over screen, while it is being prepared, the results' lines of the run's misses so far
// (learn::prepare_miss_lines), so that the screen's first frame does not render them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "flow/palette.h"
#include "flow/pause_menu.h"
#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

namespace learn {
struct Feedback;
}

class AnswerFeedback : public host::Component {
public:
    std::string form;  // S1L1 S1L2 S2L1 S2L2 S3L1 S3L2 Panel Review
    host::ObjectRef Mark;
    host::ComponentRef<host::TextLabel> MarkText;
    host::ObjectRef Strip;
    host::ComponentRef<host::TextLabel> Answer;
    host::ComponentRef<host::TextLabel> Reason;
    // The explanation that 「看完解析再繼續」 opens (optional, with every field below).
    host::ObjectRef Explain;
    host::ObjectRef ExplainMark;
    host::ComponentRef<host::TextLabel> ExplainMarkText;
    host::ComponentRef<host::TextLabel> ExplainQuestion;
    host::ObjectRef ExplainPicture;
    std::vector<host::ObjectRef> ExplainChoices;  // rows, each with an Image and a child "Text"
    host::ComponentRef<host::TextLabel> ExplainReason;
    host::ComponentRef<PauseMenu> Pause;  // the stage's pause (none in 錯題重練)
    // The right colour is palette's deep one: words on white and white words on it pass AA.
    host::Colour RightColour = palette::kDeepRight;
    host::Colour WrongColour = palette::kWrong;
    host::Colour PlainColour = palette::kSecondary;
    host::Colour PlainTextColour = palette::kPrimary;

    ~AnswerFeedback() override;
    void created() override;
    void every_frame() override;
    void Continue();
    bool explaining() const { return explaining_; }

private:
    void destroyed() override;
    void show(const learn::Feedback& f);
    void explain(const learn::Feedback& f);
    bool explaining_ = false;
    std::size_t misses_handed_ = 0;
    double run_started_ = -1;
};
