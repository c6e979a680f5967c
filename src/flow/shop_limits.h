// flow/shop_limits.h — the shop's amount kept within what the player can pay.
//
// ShopLimits sits beside the money panel (mONEYmARK) and is what the shop's －, ＋ and 付款
// buttons call: Lower and Raise step the amount only while it stays within 0 … coins, Pay
// passes on only a payment the coins cover. Each refusal is said on the panel itself, in its
// notice label, so the player sees why nothing happened; a step that works clears the notice.
#pragma once

#include "flow/money.h"
#include "host/refs.h"
#include "host/ui.h"

class ShopLimits : public host::Component {
public:
    host::ComponentRef<mONEYmARK> panel;
    host::ComponentRef<host::TextLabel> notice;

    void enabled() override;
    void Lower();
    void Raise();
    void Pay();

private:
    void say(const std::string& text);
};
