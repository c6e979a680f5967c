#include "quiz/classification_quiz.h"

#include "host/logging.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"
#include "host/ui.h"
#include "learn/learning.h"
#include "quiz/question_draw.h"

namespace quiz {

template <class Level>
void ClassificationController<Level>::created() {
    // The counts are static and survive a scene change; a leftover 10 in RightAnswer would make
    // every_frame load the clear scene at once.
    AnsFrequency = 0;
    RightAnswer = 0;
    Level::load();
    QuestionTitleImg = host::find_object(kCardImagePath).ref();
    Rows = Level::table()->dataList;
    // SetQuestion looks its row up by f_QuestionNumber, so the draw must come before first_frame.
    first_draw({f_numCount, f_getRangeNum, f_QuestionNumber}, Level::total());
}

template <class Level>
void ClassificationController<Level>::first_frame() {
    SetQuestion();
}

template <class Level>
void ClassificationController<Level>::every_frame() {
    // The tenth right answer has already drawn and shown another card by the time this check sees
    // it.
    if (RightAnswer == 10) host::load_scene("S4_StageClear");
}

template <class Level>
void ClassificationController<Level>::SetQuestion() {
    Asked.reset();
    show_card(QuestionTitleImg, QuestionTitleImgPath, Level::kCardFolder, f_QuestionNumber, Level::kTablePath);
    QuestionTitle = Rows.Find(&Row::No, f_QuestionNumber).Questiontitle();
    name_card(QuestionTitleImg, QuestionTitle);
    AssetAccounts = Rows.Find(&Row::No, f_QuestionNumber).Assetaccounts();
    host::log_line("第" + std::to_string(f_QuestionNumber) + "題，屬性：" + AssetAccounts + "，問題名稱：" + QuestionTitle);
    Asked = learn::classification_question(Level::kTable, f_QuestionNumber, QuestionTitle, AssetAccounts);
    Asked->choices = {"資產", "負債", "權益", "收入", "費用"};
    Asked->picture = card_picture(QuestionTitleImg);
    learn::asking(*Asked);
}

template <class Level>
void ClassificationController<Level>::RandomQutionNumber() {
    next_draw({f_numCount, f_getRangeNum, f_QuestionNumber}, Level::total());
}

template <class Controller>
const std::string& ClassificationButton<Controller>::label_text() const {
    return object().child_or_throw("Text").template component<host::TextLabel>().text;
}

template <class Controller>
void ClassificationButton<Controller>::ButtonCheckAnswer() {
    host::log_line("現在按下" + label_text());
    if (Controller::Asked)
        learn::answered(*Controller::Asked, label_text(), learn::outcome_of(label_text() == Controller::AssetAccounts));
    if (label_text() == Controller::AssetAccounts) {
        host::log_line("答對");
        flow::add_score_point();
        YesAudio->play();
        Controller::AnsFrequency = Controller::AnsFrequency + 1;
        Controller::RightAnswer = Controller::RightAnswer + 1;
        Controller::RandomQutionNumber();
        Controller::SetQuestion();
    } else {
        host::log_line("答錯");
        HPPointScript->bad_point = HPPointScript->bad_point + 1;
        NoAudio->play();
        Controller::AnsFrequency = Controller::AnsFrequency + 1;
    }
    CountDownTimeScript->TimeInt = CountDownTimeScript->SecCountDown + 1;
}

// The member templates are defined in this file, so other files can link to them only through
// these instantiations.
template class ClassificationController<Level1>;
template class ClassificationController<Level2>;
template class ClassificationButton<QuestionDataControllerS1L1_01>;
template class ClassificationButton<QuestionDataControllerS1L2_01>;

namespace {

template <class Controller>
void describe_controller(host::ClassBuilder<Controller>& c) {
    using Base = ClassificationController<typename Controller::LevelTraits>;
    using Level = typename Controller::LevelTraits;
    // The rows and f_getRangeNum are shared members registered under level-specific names;
    // CardQuizProgress finds RightAnswer through this registration.
    c.static_field(Level::kRowsField, &Base::Rows)
        .static_field("QuestionTitle", &Base::QuestionTitle)
        .static_field("AssetAccounts", &Base::AssetAccounts)
        .static_field("QuestionTitleImgPath", &Base::QuestionTitleImgPath)
        .static_field("QuestionTitleImg", &Base::QuestionTitleImg)
        .static_field("f_QuestionNumber", &Base::f_QuestionNumber)
        .static_field(Controller::kPreviousField, &Base::f_getRangeNum)
        .static_field("f_numCount", &Base::f_numCount)
        .static_field("AnsFrequency", &Base::AnsFrequency)
        .static_field("RightAnswer", &Base::RightAnswer);
    c.template field<host::ComponentRef<HPPoint>>("HPPointScript", &Controller::HPPointScript);
    c.routine("SetQuestion", &Base::SetQuestion).routine("RandomQutionNumber", &Base::RandomQutionNumber);
}

template <class Button, class Controller>
void describe_button(host::ClassBuilder<Button>& c, const char* script_field) {
    using Base = ClassificationButton<Controller>;
    c.template field<host::ComponentRef<Controller>>(script_field, &Button::ControllerScript)
        .template field<host::ComponentRef<host::AudioSource>>("YesAudio", &Button::YesAudio)
        .template field<host::ComponentRef<host::AudioSource>>("NoAudio", &Button::NoAudio)
        .template field<host::ComponentRef<HPPoint>>("HPPointScript", &Button::HPPointScript)
        .template field<host::ComponentRef<CountDownTime>>("CountDownTimeScript", &Button::CountDownTimeScript);
    // The member pointer has the base template's type, so it is cast to the concrete button class
    // being registered.
    c.routine("ButtonCheckAnswer", static_cast<void (Button::*)()>(&Base::ButtonCheckAnswer));
}

}  // namespace

}  // namespace quiz

namespace {

const host::Registration<QuestionDataControllerS1L1_01> kS1L1Controller(
    "QuestionDataControllerS1L1_01", [](auto& c) { quiz::describe_controller(c); });
const host::Registration<QuestionDataControllerS1L2_01> kS1L2Controller(
    "QuestionDataControllerS1L2_01", [](auto& c) { quiz::describe_controller(c); });
const host::Registration<S1L1AnswerButton> kS1L1Button("S1L1AnswerButton", [](auto& c) {
    quiz::describe_button<S1L1AnswerButton, QuestionDataControllerS1L1_01>(c, "QuestionDataControllerS1L1_01Script");
});
const host::Registration<S1L2AnswerButton> kS1L2Button("S1L2AnswerButton", [](auto& c) {
    quiz::describe_button<S1L2AnswerButton, QuestionDataControllerS1L2_01>(c, "QuestionDataControllerS1L2_01Script");
});

}  // namespace
