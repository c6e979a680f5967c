// quiz/direction_quiz.h — stage 2: the debit/credit direction quiz.
//
// A card comes with a drawn direction, increase ("增加", sign `higher`) or decrease ("減少",
// sign `lower`); the player presses "Left" (借方, debit) or "Right" (貸方, credit) for the side
// on which that change is recorded. The drawn direction picks the row's flag (higherstatusbool
// or lowerstatusbool); TRUE means debit. Right: a point, the coin shown at the pressed button,
// the right sound. Wrong: a miss, the wrong sound. Every answer moves on to a new card and a
// new direction and restarts the countdown. Ten right answers load "S4_StageClear".
//
// The question state is class-wide (static); both buttons reach it through the controller
// class. Written once over a level (card_levels.h).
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

inline constexpr const char* kRightButtonPath = "Canvas/Question/AnswerBar/AnswerButton/Right";
inline constexpr const char* kLeftButtonPath = "Canvas/Question/AnswerBar/AnswerButton/Left";

template <class Level>
class DirectionController : public host::Component, public timed::Counted {
public:
    timed::Count progress() const override { return {RightAnswer, {"答對 ", "", 0}}; }
    using Row = typename Level::Row;
    using LevelTraits = Level;

    static inline tables::List<Row> Rows;  // each level class names it after its table
    static inline std::string QuestionTitle;
    static inline std::string AssetAccounts;
    static inline std::string QuestionTitleImgPath;
    static inline bool HigherStatusBool = false;
    static inline bool LowerStatusBool = false;
    static inline host::ObjectRef QuestionTitleImg;
    host::ObjectRef higher;
    host::ObjectRef lower;
    static inline std::string StatusString;
    static inline std::string HigherStatusAns;
    static inline std::string LowerStatusAns;
    static inline int f_HorL = 0;
    static inline host::ObjectRef RightButtom;
    static inline host::ObjectRef LeftButtom;
    static inline int f_QuestionNumber = 0;
    static inline int f_getRangeNum = 0;  // f_getRangeNum_S2L1, f_getRangeNum_S2L2
    static inline int f_numCount = 0;
    static inline int AnsFrequency = 0;
    static inline int RightAnswer = 0;
    // The card and its change on show as SetQuestion put them up, handed to the learning layer
    // with each answer.
    static inline std::optional<learn::Question> Asked;

    void created() override;
    void first_frame() override;
    void every_frame() override;

    static void SetQuestion();
    static void RandomQutionNumber();
    static void RandomHorL();
    void PrintHorL();
};

template <class Controller>
class DirectionButton : public host::Component {
public:
    host::ComponentRef<Controller> ControllerScript;  // QuestionDataControllerS2L1_01Script, ...
    host::ComponentRef<host::AudioSource> YesAudio;
    host::ComponentRef<host::AudioSource> NoAudio;
    bool ButtomStatus = false;
    std::string ButtomString;
    host::ObjectRef CoinAnimationObject;
    host::ObjectRef TheOtherButtom;
    host::ComponentRef<HPPoint> HPPointScript;
    host::ComponentRef<CountDownTime> CountDownTimeScript;

    void created() override;
    void ButtonCheckAnswer();

private:
    void judge(bool flag);
};

}  // namespace quiz

class QuestionDataControllerS2L1_01 : public quiz::DirectionController<quiz::Level1> {
public:
    static inline auto& Stage1_Level1Data = Rows;
    static inline auto& f_getRangeNum_S2L1 = f_getRangeNum;
    static constexpr const char* kPreviousField = "f_getRangeNum_S2L1";
};

class QuestionDataControllerS2L2_01 : public quiz::DirectionController<quiz::Level2> {
public:
    static inline auto& Stage1_Level2Data = Rows;
    static inline auto& f_getRangeNum_S2L2 = f_getRangeNum;
    static constexpr const char* kPreviousField = "f_getRangeNum_S2L2";
};

class S2L1AnswerButton : public quiz::DirectionButton<QuestionDataControllerS2L1_01> {};
class S2L2AnswerButton : public quiz::DirectionButton<QuestionDataControllerS2L2_01> {};
