// cycle/cycle_page.h — the 會計循環 page: choose a case and the clock, then a task.
//
// CyclePage shows the chosen case (its business, entity, month, how many transactions and
// which end-of-period facts it has) and the clock setting; PreviousCase / NextCase step
// through the cases in order, ToggleClock through 不限時, 限時 30 and 60 分鐘, TogglePracticalClock
// through the 術科模擬's 120, 150, 180 minutes and 不限時. The task buttons are scene loaders of
// their own; the 術科模擬's says 繼續 while the chosen case's paper is in progress (its note
// then the time left), and its note the best and the last score once one was handed in.
#pragma once

#include "books/case.h"
#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

class CyclePage : public host::Component {
public:
    host::ComponentRef<host::TextLabel> CaseTitle;
    host::ComponentRef<host::TextLabel> CaseNote;
    host::ComponentRef<host::TextLabel> CasePosition;
    host::ComponentRef<host::TextLabel> ClockCaption;
    host::ComponentRef<host::TextLabel> PracticalClockCaption;
    host::ComponentRef<host::TextLabel> PracticalCaption;
    host::ComponentRef<host::TextLabel> PracticalNote;

    void first_frame() override;
    void PreviousCase() { step(-1); }
    void NextCase() { step(1); }
    void ToggleClock();
    void TogglePracticalClock();

private:
    void step(int by);
    void show();
    void show_practical(const books::Case* c);
};
