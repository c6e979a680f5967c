/*
 * Plays a panel-quiz scene from a test by reading the quiz's fields by name and clicking the
 * choices on its panels. The class name passed in goes to quiz(), which finds the component, and
 * field() reads one of its values through the class's field table. RanNum read that way gives the
 * path of the panel on show, whose buttons are told apart by the routine of their first call. A
 * scene must be loaded first; play_right() does so itself.
 */
#include "panel/panel_fixture.h"

#include "host/host.h"
#include "host/registry.h"
#include "host/ui.h"

namespace test {

host::Component& PanelQuizTest::quiz(const std::string& cls) {
    host::Component* c = object("Canvas/Quiz").find_component(cls);
    if (!c) throw std::runtime_error("no " + cls + " on Canvas/Quiz");
    return *c;
}

int PanelQuizTest::field(const std::string& cls, const std::string& name) {
    host::Component& c = quiz(cls);
    return static_cast<int>(c.class_info().field(name)->write(c).as_int());
}

std::string PanelQuizTest::countdown_text(const std::string& cls) {
    host::Component& c = quiz(cls);
    const std::string path = c.class_info().field("FuckingTime")->write(c).as_string();
    return component<host::TextLabel>(path).text;
}

void PanelQuizTest::tick(const std::string& cls) {
    const int before = field(cls, "time_int");
    const std::string scene = host().scene_name();
    for (int i = 0; i < 120; ++i) {
        frames(1);
        // The scene is compared first so that field() is not called after a scene change, where
        // quiz() could throw for want of the component.
        if (host().scene_name() != scene || field(cls, "time_int") != before) return;
    }
    ADD_FAILURE() << cls << ": no tick within two seconds";
}

namespace {
const std::string& first_routine(const host::Object& choice) {
    return choice.component<host::Button>().calls.front().routine;
}
}  // namespace

std::string PanelQuizTest::right_choice(const std::string& cls) {
    const std::string panel = "Canvas/Panels/Q" + std::to_string(field(cls, "RanNum"));
    for (const host::Object* child : object(panel).children())
        if (child->find_component<host::Button>() && first_routine(*child) == "ToQ") return child->path();
    ADD_FAILURE() << panel << " has no choice bound to ToQ";
    return panel;
}

// n counts down on the wrong buttons alone, because the conditions before it short-circuit: with n
// = 1 the first wrong choice is passed over and the second returned.
std::string PanelQuizTest::wrong_choice(const std::string& cls, int n) {
    const std::string panel = "Canvas/Panels/Q" + std::to_string(field(cls, "RanNum"));
    for (const host::Object* child : object(panel).children())
        if (child->find_component<host::Button>() && first_routine(*child) != "ToQ" && n-- == 0) return child->path();
    ADD_FAILURE() << panel << " has too few wrong choices";
    return panel;
}

void PanelQuizTest::answer_right(const std::string& cls) {
    click(right_choice(cls));
    frames(1);
}

std::vector<int> PanelQuizTest::play_right(const std::string& scene, const std::string& cls) {
    load(scene);
    frames(1);
    std::vector<int> shown;
    for (int question = 1; question <= 20; ++question) {
        shown.push_back(field(cls, "RanNum"));
        answer_right(cls);
    }
    return shown;
}

std::set<int> PanelQuizTest::shown_panels() {
    std::set<int> on;
    for (const host::Object* panel : object("Canvas/Panels").children())
        if (panel->active_self()) on.insert(std::stoi(panel->name().substr(1)));
    return on;
}

}  // namespace test
