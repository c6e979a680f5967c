/*
 * Spends and displays the score held in V::x. Button routines change an amount on the panel, and
 * PayMoney checks it against the score before taking it off. The coin counter reads V::x afresh
 * every frame, so a payment reaches its label without any notice being sent.
 */
#include "flow/money.h"

#include <string>

#include "flow/counters.h"
#include "host/logging.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/settings.h"

void mONEYmARK::every_frame() {
    payM_Text->text = std::to_string(payM);
    if (payM < 0) payM = 0;
}

void mONEYmARK::Paying_plus() { payM = payM + 1; }

// No floor here: from 0 this gives -1, which stays until every_frame has shown it and set it to 0.
// PayMoney can run in between, so it checks the sign itself.
void mONEYmARK::Paying_flus() { payM = payM - 1; }

void mONEYmARK::PayMoney() {
    // The score is the player's coins: a payment may not take more than there is (which would
    // persist a negative score), nor pay a negative amount, which would raise it.
    if (payM > V::x) {
        host::log_line("金幣不足：要付" + std::to_string(payM) + "枚，只有" + std::to_string(V::x) + "枚");
        return;
    }
    if (payM < 0) {
        host::log_line("付款金額不能是負數：" + std::to_string(payM));
        return;
    }
    // Paying everything is allowed: 5 from 5 leaves 0. The subtraction must come before payM is
    // cleared.
    V::x = V::x - payM;
    payM = 0;
    KUUU->set_active(false);
    host::set_setting("score", V::x);
}

void money_point::every_frame() {
    point = V::x;
    money->text = std::to_string(point);
}

void MoneyMove::every_frame() {
    Time = Time + 1;
    // Time restarts before the object is hidden, so its next showing gets a full 20 frames.
    if (Time == 20) {
        Time = 0;
        object().set_active(false);
    }
}

void PanelSwitch::Show() { Target->set_active(true); }

void PanelSwitch::Hide() { Target->set_active(false); }

namespace {

const host::Registration<mONEYmARK> kMoneyMark("mONEYmARK", [](auto& c) {
    c.field("payM", &mONEYmARK::payM).field("payM_Text", &mONEYmARK::payM_Text).field("KUUU", &mONEYmARK::KUUU);
    c.routine("Paying_plus", &mONEYmARK::Paying_plus)
        .routine("Paying_flus", &mONEYmARK::Paying_flus)
        .routine("PayMoney", &mONEYmARK::PayMoney);
});
const host::Registration<money_point> kMoneyPoint("money_point", [](auto& c) {
    c.field("point", &money_point::point).field("money", &money_point::money);
});
const host::Registration<PanelSwitch> kPanelSwitch("PanelSwitch", [](auto& c) {
    c.field("Target", &PanelSwitch::Target).routine("Show", &PanelSwitch::Show).routine("Hide", &PanelSwitch::Hide);
});
const host::Registration<MoneyMove> kMoneyMove("MoneyMove", [](auto& c) { c.field("Time", &MoneyMove::Time); });

}  // namespace
