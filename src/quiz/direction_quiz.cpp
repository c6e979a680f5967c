#include "quiz/direction_quiz.h"

#include "host/logging.h"
#include "host/object.h"
#include "host/random_draw.h"
#include "host/registry.h"
#include "host/scenes.h"
#include "learn/learning.h"
#include "quiz/question_draw.h"

namespace quiz {

namespace {
// True is debit for the row flags and for ButtomStatus alike, which is what lets judge compare
// them directly.
const char* side_text(bool debit) { return debit ? "借方" : "貸方"; }
}  // namespace

template <class Level>
void DirectionController<Level>::created() {
    RightButtom = host::find_object(kRightButtonPath).ref();
    LeftButtom = host::find_object(kLeftButtonPath).ref();
    // Both counts are static, so a replay would otherwise start from the last run's totals, and a
    // leftover 10 would load the clear scene.
    AnsFrequency = 0;
    RightAnswer = 0;
    Level::load();
    QuestionTitleImg = host::find_object(kCardImagePath).ref();
    Rows = Level::table()->dataList;
    first_draw({f_numCount, f_getRangeNum, f_QuestionNumber}, Level::total());
}

template <class Level>
void DirectionController<Level>::first_frame() {
    // The direction comes first because SetQuestion writes StatusString and the matching answer to
    // the log.
    RandomHorL();
    SetQuestion();
}

template <class Level>
void DirectionController<Level>::every_frame() {
    // RandomHorL is static and cannot reach the signs, which are members of the controller object,
    // so they are brought into line with f_HorL here on every frame.
    PrintHorL();
    if (RightAnswer == 10) host::load_scene("S4_StageClear");
}

template <class Level>
void DirectionController<Level>::RandomHorL() {
    // 1 stands for increase and 2 for decrease, here and in PrintHorL, SetQuestion and
    // ButtonCheckAnswer.
    const int drawn = host::random_range(1, 2);
    if (drawn == 2) {
        host::log_line("現在抽到減少");
        StatusString = "減少";
    }
    if (drawn == 1) {
        host::log_line("現在抽到增加");
        StatusString = "增加";
    }
    f_HorL = drawn;
}

template <class Level>
void DirectionController<Level>::PrintHorL() {
    // While f_HorL is still its initial 0, neither branch runs and the signs stay as they are.
    if (f_HorL == 1) {
        higher->set_active(true);
        lower->set_active(false);
    } else if (f_HorL == 2) {
        higher->set_active(false);
        lower->set_active(true);
    }
}

template <class Level>
void DirectionController<Level>::SetQuestion() {
    Asked.reset();
    show_card(QuestionTitleImg, QuestionTitleImgPath, Level::kCardFolder, f_QuestionNumber, Level::kTablePath);
    QuestionTitle = Rows.Find(&Row::No, f_QuestionNumber).Questiontitle();
    name_card(QuestionTitleImg, QuestionTitle);
    HigherStatusBool = Rows.Find(&Row::No, f_QuestionNumber).Higherstatusbool();
    HigherStatusAns = side_text(HigherStatusBool);
    LowerStatusBool = Rows.Find(&Row::No, f_QuestionNumber).Lowerstatusbool();
    LowerStatusAns = side_text(LowerStatusBool);
    const std::string start = "第" + std::to_string(f_QuestionNumber) + "題，問題類型：" + StatusString +
                              "，問題名稱：" + QuestionTitle + "，答案：";
    if (f_HorL == 1) host::log_line(start + HigherStatusAns);
    if (f_HorL == 2) host::log_line(start + LowerStatusAns);
    if (f_HorL == 1 || f_HorL == 2) {
        const bool increase = f_HorL == 1;
        const auto& row = Rows.Find(&Row::No, f_QuestionNumber);
        const bool debit = increase ? row.Higherstatusbool() : row.Lowerstatusbool();
        Asked = learn::direction_question(Level::kTable, f_QuestionNumber, QuestionTitle, row.Assetaccounts(), increase, debit);
        Asked->choices = {"借方", "貸方"};
        Asked->picture = card_picture(QuestionTitleImg);
        learn::asking(*Asked);
    }
    RightButtom->set_active(true);
    LeftButtom->set_active(true);
}

template <class Level>
void DirectionController<Level>::RandomQutionNumber() {
    next_draw({f_numCount, f_getRangeNum, f_QuestionNumber}, Level::total());
}

template <class Controller>
void DirectionButton<Controller>::created() {
    // The object's name decides the side; under another name the button keeps the field values it
    // already has.
    if (object().name() == "Right") {
        ButtomStatus = false;
        ButtomString = side_text(false);
    }
    if (object().name() == "Left") {
        ButtomStatus = true;
        ButtomString = side_text(true);
    }
}

template <class Controller>
void DirectionButton<Controller>::judge(bool flag) {
    // With an increase drawn and HigherStatusBool true, Left (true) matches and scores, while
    // Right (false) adds a bad point.
    if (ButtomStatus == flag) {
        host::log_line("答對");
        flow::add_score_point();
        CoinAnimationObject->set_position(object().position());
        CoinAnimationObject->set_active(true);
        YesAudio->play();
        Controller::RightAnswer = Controller::RightAnswer + 1;
    } else {
        host::log_line("答錯");
        HPPointScript->bad_point = HPPointScript->bad_point + 1;
        NoAudio->play();
    }
}

template <class Controller>
void DirectionButton<Controller>::ButtonCheckAnswer() {
    host::log_line("現在按下" + ButtomString);
    if (Controller::f_HorL == 1) judge(Controller::HigherStatusBool);
    if (Controller::f_HorL == 2) judge(Controller::LowerStatusBool);
    if (Controller::Asked && (Controller::f_HorL == 1 || Controller::f_HorL == 2))
        learn::answered(*Controller::Asked, ButtomString,
                        learn::outcome_of(ButtomStatus == (Controller::f_HorL == 1 ? Controller::HigherStatusBool
                                                                                   : Controller::LowerStatusBool)));
    object().set_active(false);
    TheOtherButtom->set_active(false);
    Controller::AnsFrequency = Controller::AnsFrequency + 1;
    Controller::RandomQutionNumber();
    Controller::RandomHorL();
    Controller::SetQuestion();
    CountDownTimeScript->TimeInt = CountDownTimeScript->SecCountDown + 1;
}

// Other files see only the declarations, so each level's members must be instantiated here.
template class DirectionController<Level1>;
template class DirectionController<Level2>;
template class DirectionButton<QuestionDataControllerS2L1_01>;
template class DirectionButton<QuestionDataControllerS2L2_01>;

namespace {

template <class Controller>
void describe_controller(host::ClassBuilder<Controller>& c) {
    using Base = DirectionController<typename Controller::LevelTraits>;
    using Level = typename Controller::LevelTraits;
    c.static_field(Level::kRowsField, &Base::Rows)
        .static_field("QuestionTitle", &Base::QuestionTitle)
        .static_field("AssetAccounts", &Base::AssetAccounts)
        .static_field("QuestionTitleImgPath", &Base::QuestionTitleImgPath)
        .static_field("HigherStatusBool", &Base::HigherStatusBool)
        .static_field("LowerStatusBool", &Base::LowerStatusBool)
        .static_field("QuestionTitleImg", &Base::QuestionTitleImg)
        .static_field("StatusString", &Base::StatusString)
        .static_field("HigherStatusAns", &Base::HigherStatusAns)
        .static_field("LowerStatusAns", &Base::LowerStatusAns)
        .static_field("f_HorL", &Base::f_HorL)
        .static_field("RightButtom", &Base::RightButtom)
        .static_field("LeftButtom", &Base::LeftButtom)
        .static_field("f_QuestionNumber", &Base::f_QuestionNumber)
        .static_field(Controller::kPreviousField, &Base::f_getRangeNum)
        .static_field("f_numCount", &Base::f_numCount)
        .static_field("AnsFrequency", &Base::AnsFrequency)
        .static_field("RightAnswer", &Base::RightAnswer);
    c.template field<host::ObjectRef>("higher", &Controller::higher)
        .template field<host::ObjectRef>("lower", &Controller::lower);
    // PrintHorL is the only non-static routine of the four, so it alone needs a cast from the base
    // template's member pointer.
    c.routine("SetQuestion", &Base::SetQuestion)
        .routine("RandomQutionNumber", &Base::RandomQutionNumber)
        .routine("RandomHorL", &Base::RandomHorL)
        .routine("PrintHorL", static_cast<void (Controller::*)()>(&Base::PrintHorL));
}

template <class Button, class Controller>
void describe_button(host::ClassBuilder<Button>& c, const char* script_field) {
    using Base = DirectionButton<Controller>;
    c.template field<host::ComponentRef<Controller>>(script_field, &Button::ControllerScript)
        .template field<host::ComponentRef<host::AudioSource>>("YesAudio", &Button::YesAudio)
        .template field<host::ComponentRef<host::AudioSource>>("NoAudio", &Button::NoAudio)
        .template field<bool>("ButtomStatus", &Button::ButtomStatus)
        .template field<std::string>("ButtomString", &Button::ButtomString)
        .template field<host::ObjectRef>("CoinAnimationObject", &Button::CoinAnimationObject)
        .template field<host::ObjectRef>("TheOtherButtom", &Button::TheOtherButtom)
        .template field<host::ComponentRef<HPPoint>>("HPPointScript", &Button::HPPointScript)
        .template field<host::ComponentRef<CountDownTime>>("CountDownTimeScript", &Button::CountDownTimeScript);
    c.routine("ButtonCheckAnswer", static_cast<void (Button::*)()>(&Base::ButtonCheckAnswer));
}

}  // namespace

}  // namespace quiz

namespace {

const host::Registration<QuestionDataControllerS2L1_01> kS2L1Controller(
    "QuestionDataControllerS2L1_01", [](auto& c) { quiz::describe_controller(c); });
const host::Registration<QuestionDataControllerS2L2_01> kS2L2Controller(
    "QuestionDataControllerS2L2_01", [](auto& c) { quiz::describe_controller(c); });
const host::Registration<S2L1AnswerButton> kS2L1Button("S2L1AnswerButton", [](auto& c) {
    // The script field's registered name differs by level and is passed in, while the member
    // behind it is ControllerScript for both.
    quiz::describe_button<S2L1AnswerButton, QuestionDataControllerS2L1_01>(c, "QuestionDataControllerS2L1_01Script");
});
const host::Registration<S2L2AnswerButton> kS2L2Button("S2L2AnswerButton", [](auto& c) {
    quiz::describe_button<S2L2AnswerButton, QuestionDataControllerS2L2_01>(c, "QuestionDataControllerS2L2_01Script");
});

}  // namespace
