// host/web/page_mirror.h — what the canvas shows, in the page's own elements, for screen readers.
//
// A canvas is a picture to a screen reader. The mirror walks the scene a few times a second and
// hands the page (web/page.js) its texts and what can be pressed now (buttons, entry accounts and
// cells) as plain data: the page shows them in visually hidden elements, each pressable thing as
// a real button that presses the object as a tap would. Texts that change are read out through
// the page's live region: a new question, a mark and its reason. A label that changes every
// second or so (a countdown) is not read at every tick; it is read when the player asks
// (the page's 剩餘時間 button).
#pragma once

#include <map>
#include <string>

#include "host/refs.h"

namespace host {
class Host;
}

namespace host::web {

class PageMirror {
public:
    // Sends the page what changed since the last look, at most every few frames.
    void update(const Host& host);
    // The page's button for the object was pressed: a tap at its centre.
    static void press(Host& host, ObjectId id);

private:
    struct Seen {
        std::string text;
        double changed_at = 0;
        bool ticking = false;
    };
    std::string last_sent_;
    std::string scene_;
    std::map<std::uint64_t, Seen> texts_;
    double last_look_ = -1;
};

}  // namespace host::web
