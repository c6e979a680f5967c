// flow/coin_flight.h — the coin of a right answer flies up to the coin counter.
//
// CoinFlight sits beside MoneyMove on the coin effect. Whenever the coin has been put somewhere
// new (the answer button puts it on itself), it starts Lift pixels above that place, clear of
// the button's word, and flies to Target over Frames frames (18: there before MoneyMove hides it).
#pragma once

#include "host/component.h"
#include "host/geometry.h"

class CoinFlight : public host::Component {
public:
    host::Vec3 Target{60, 48, 0};
    float Lift = 100;
    int Frames = 20;

    void every_frame() override;

private:
    host::Vec3 start_{};
    host::Vec3 placed_{};
    int step_ = 0;
};
