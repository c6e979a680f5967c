// tests/panel/panel_fixture.h — playing a panel-quiz scene through its own controls.
//
// The quiz sits on Canvas/Quiz in every panel-quiz scene; its fields are read through the
// registry's field table, so one helper serves every class of the family. answer_right()
// and answer_wrong() click a choice of the panel on show, as a player would.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace test {

class PanelQuizTest : public GameTest {
protected:
    // The quiz component of class cls on Canvas/Quiz.
    host::Component& quiz(const std::string& cls);
    int field(const std::string& cls, const std::string& name);
    // The text of the quiz's countdown label (its field FuckingTime).
    std::string countdown_text(const std::string& cls);
    // Runs frames until the quiz's time_int changes (one tick of its timer) or the scene
    // changes; fails after two seconds without either.
    void tick(const std::string& cls);
    // Path of a choice on the panel on show: the one bound to ToQ, or the n-th other one.
    std::string right_choice(const std::string& cls);
    std::string wrong_choice(const std::string& cls, int n = 0);
    void answer_right(const std::string& cls);
    // Loads the scene and answers twenty questions right; returns the numbers shown, in order.
    std::vector<int> play_right(const std::string& scene, const std::string& cls);
    // Numbers of the panels active under Canvas/Panels.
    std::set<int> shown_panels();
};

}  // namespace test
