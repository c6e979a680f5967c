// flow/first_play_offer.h — the offer of a stage's first play.
//
// The first time a student opens a stage (once per save, flow/player_settings.h), Offer shows
// over it, the stage held by its pause: 「第一次玩？」 with the 作答時間 choice and 看完解析再繼續
// (a SettingsPanel of those rows alone), until Start (開始, Enter or Space) lets the stage begin.
#pragma once

#include "flow/pause_menu.h"
#include "host/component.h"
#include "host/refs.h"

class FirstPlayOffer : public host::Component {
public:
    host::ObjectRef Offer;
    host::ComponentRef<PauseMenu> Pause;

    void first_frame() override;
    void Start();
    bool showing() const { return showing_; }

private:
    bool showing_ = false;
};
