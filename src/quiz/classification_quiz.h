// quiz/classification_quiz.h — stage 1: the account classification quiz.
//
// A card shows an account; the player presses the answer button whose child "Text" label
// names its classification. Right: a point, the right sound, the next card at once. Wrong: a
// miss on the health meter, the wrong sound, the same card stays. Every answer restarts the
// countdown. The controller loads "S4_StageClear" on the frame it sees ten right answers.
//
// The question state is class-wide (static) and outlives the scene; the buttons reach it
// through the controller class. One controller per scene. Written once over a level (card_
// levels.h) and a small traits type naming the level's classes and fields.
#pragma once

#include <optional>
#include <string>

#include "flow/health.h"
#include "host/audio.h"
#include "host/component.h"
#include "host/refs.h"
#include "learn/question.h"
#include "quiz/card_levels.h"
#include "tables/tables.h"
#include "timed/countdown.h"
#include "timed/progress_label.h"

namespace quiz {

template <class Level>
class ClassificationController : public host::Component, public timed::Counted {
public:
    timed::Count progress() const override { return {RightAnswer, {"答對 ", "", 0}}; }
    using Row = typename Level::Row;
    using LevelTraits = Level;

    static inline tables::List<Row> Rows;  // each level class names it after its table
    static inline std::string QuestionTitle;
    static inline std::string AssetAccounts;
    static inline std::string QuestionTitleImgPath;
    static inline host::ObjectRef QuestionTitleImg;
    static inline int f_QuestionNumber = 0;
    static inline int f_getRangeNum = 0;  // likewise: f_getRangeNum_S1L1, f_getRangeNum_S1L2
    static inline int f_numCount = 0;
    static inline int AnsFrequency = 0;
    static inline int RightAnswer = 0;
    // The card on show as SetQuestion put it up, handed to the learning layer with each answer.
    static inline std::optional<learn::Question> Asked;
    host::ComponentRef<HPPoint> HPPointScript;

    void created() override;
    void first_frame() override;
    void every_frame() override;

    static void SetQuestion();
    static void RandomQutionNumber();
};

// Controller is the level's controller class.
template <class Controller>
class ClassificationButton : public host::Component {
public:
    host::ComponentRef<Controller> ControllerScript;  // QuestionDataControllerS1L1_01Script, ...
    host::ComponentRef<host::AudioSource> YesAudio;
    host::ComponentRef<host::AudioSource> NoAudio;
    host::ComponentRef<HPPoint> HPPointScript;
    host::ComponentRef<CountDownTime> CountDownTimeScript;

    void ButtonCheckAnswer();

private:
    const std::string& label_text() const;
};

}  // namespace quiz

class QuestionDataControllerS1L1_01 : public quiz::ClassificationController<quiz::Level1> {
public:
    static inline auto& Stage1_Level1Data = Rows;
    static inline auto& f_getRangeNum_S1L1 = f_getRangeNum;
    static constexpr const char* kPreviousField = "f_getRangeNum_S1L1";
};

class QuestionDataControllerS1L2_01 : public quiz::ClassificationController<quiz::Level2> {
public:
    static inline auto& Stage1_Level2Data = Rows;
    static inline auto& f_getRangeNum_S1L2 = f_getRangeNum;
    static constexpr const char* kPreviousField = "f_getRangeNum_S1L2";
};

class S1L1AnswerButton : public quiz::ClassificationButton<QuestionDataControllerS1L1_01> {};
class S1L2AnswerButton : public quiz::ClassificationButton<QuestionDataControllerS1L2_01> {};
