// review/review.h — 今日複習: the items due today, each asked again in its own stage type's form.
//
// The items come from the history (history_store.h, review_queue.h): every item on the mistake
// list (missed and not since answered right twice in a row) and every item whose predicted
// recall has fallen to 90 %, hardest first, at most as many as the day's cap leaves. Each is
// rebuilt from the tables as they are now (an item whose row is gone is passed over): a card's
// account (the five categories), a card's account with its change (借方 or 貸方), an entry's
// lines (a side for each line), a bank question's choices. Answers go through the same hooks as
// the stages, so they get the same feedback and go into the history under the same item: two
// right answers in a row take it off the mistake list, and its memory state brings it back on
// the day it is due. An item answered and still due goes to the back of the round.
//
// ReviewSession sits on the review scene and shows one form at a time; ReviewChoice sits on
// every answer control and tells the session its value. With nothing due the session shows
// Empty, which says so and offers the next stage to play.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "flow/palette.h"
#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"
#include "learn/learning.h"
#include "learn/review_queue.h"

namespace learn {

struct ReviewItem {
    Question question;
    std::string card_sprite;  // classification and direction
    bool increase = true;     // direction
    struct Line {
        std::string account, amount;
        bool debit = true;
    };
    std::vector<Line> lines;           // entry
    std::vector<std::string> choices;  // panel: "(A) 應付帳款" …
};

// Today's review, rebuilt, hardest first, at most `limit`; items whose rows are gone are left out.
std::vector<ReviewItem> todays_items(int limit);

}  // namespace learn

class ReviewSession : public host::Component {
public:
    host::ComponentRef<host::TextLabel> Count;
    host::ObjectRef Empty;
    host::ComponentRef<host::TextLabel> EmptyNext;  // the caption of the offered stage's button
    host::ObjectRef CardForm;
    host::ComponentRef<host::Image> CardImage;
    host::ObjectRef DirectionForm;
    host::ComponentRef<host::Image> DirectionCard;
    host::ComponentRef<host::TextLabel> Change;
    host::ObjectRef EntryForm;
    host::ComponentRef<host::TextLabel> EntryTitle;
    std::vector<host::ObjectRef> EntryLines;
    std::vector<host::ComponentRef<host::TextLabel>> EntryTexts;
    host::ObjectRef PanelForm;
    host::ComponentRef<host::TextLabel> PanelQuestion;
    std::vector<host::ObjectRef> PanelChoices;
    host::Colour ChosenColour = palette::kDeepAccent;
    host::Colour ButtonColour = palette::kPrimary;
    int answered = 0;

    void created() override;
    void choose(const std::string& value);
    void PlayNext();

private:
    void show_next();
    void show(const learn::ReviewItem& item);
    void choose_line(std::size_t line, bool debit);
    void finish_answer();
    void update_count();

    std::deque<learn::ReviewItem> round_;
    std::vector<int> chosen_;  // entry: per line 0 none, 1 debit, 2 credit
};

class ReviewChoice : public host::Component {
public:
    host::ComponentRef<ReviewSession> session;
    std::string value;  // a category, 借方 / 貸方, J1 … D4 for an entry line, 0 … 3 for a choice

    void Choose();
};
