/*
 * Stands between the shop's buttons and the money panel: each routine compares the panel's payM
 * with the coins in V::x, then either puts a refusal in the notice or passes the press on.
 */
#include "flow/shop_limits.h"

#include <string>

#include "flow/counters.h"
#include "host/registry.h"

void ShopLimits::enabled() { say(""); }

void ShopLimits::say(const std::string& text) { notice->text = text; }

void ShopLimits::Lower() {
    if (panel->payM <= 0) return say("付款金額最少是 0 枚");
    say("");
    panel->Paying_flus();
}

void ShopLimits::Raise() {
    // With 5 coins, an amount of 4 is passed on and 5 is refused.
    if (panel->payM >= V::x) return say("你只有 " + std::to_string(V::x) + " 枚金幣，不能再加");
    say("");
    panel->Paying_plus();
}

void ShopLimits::Pay() {
    if (panel->payM > V::x || panel->payM < 0)
        return say("金幣不足：要付 " + std::to_string(panel->payM) + " 枚，只有 " + std::to_string(V::x) + " 枚");
    // Worded before PayMoney() runs, so the notice quotes the amount that was checked.
    say("已付款 " + std::to_string(panel->payM) + " 枚，謝謝！");
    panel->PayMoney();
}

namespace {
const host::Registration<ShopLimits> kShopLimits("ShopLimits", [](auto& c) {
    c.field("panel", &ShopLimits::panel).field("notice", &ShopLimits::notice);
    c.routine("Lower", &ShopLimits::Lower).routine("Raise", &ShopLimits::Raise).routine("Pay", &ShopLimits::Pay);
});
}  // namespace
