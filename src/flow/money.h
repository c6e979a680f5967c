// flow/money.h — the score shown as money: the coin counter, the money panel, the coin effect.
//
// money_point copies V::x into `point` every frame and shows it in its label `money`.
// mONEYmARK is a spending panel: Paying_plus / Paying_flus raise and lower the amount payM
// (its label shows it every frame, after which a negative amount goes back to 0), PayMoney
// spends it: V::x - payM, the amount back to 0, the panel object KUUU hidden, "score" written.
// A payment the coins cannot cover (payM above V::x), or a negative amount, is refused: nothing
// changes, the amount stays, one log line says why. MoneyMove hides its coin object 20 frames
// after it was shown (counting only the frames in which the coin is active).
//
// PanelSwitch is the control that opens and closes the money panel (its buttons bind Show and
// Hide); the panel itself only ever hides what a payment uncovers.
#pragma once

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

class mONEYmARK : public host::Component {
public:
    int payM = 0;
    host::ComponentRef<host::TextLabel> payM_Text;
    host::ObjectRef KUUU;

    void every_frame() override;
    void Paying_plus();
    void Paying_flus();
    void PayMoney();
};

class money_point : public host::Component {
public:
    int point = 0;
    host::ComponentRef<host::TextLabel> money;

    void every_frame() override;
};

class MoneyMove : public host::Component {
public:
    int Time = 0;

    void every_frame() override;
};

class PanelSwitch : public host::Component {
public:
    host::ObjectRef Target;

    void Show();
    void Hide();
};
