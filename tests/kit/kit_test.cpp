// The drag-and-drop kit and the pointer, headless: items and cells on a small board.
#include <gtest/gtest.h>

#include <vector>

#include "host/host.h"
#include "host/registry.h"
#include "host/ui.h"
#include "support/game_fixture.h"

namespace {

using Phase = host::Host::PointerPhase;

// Counts the presses that reach its object.
class PressCounter : public host::Component {
public:
    int presses = 0;
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override { ++presses; }
};
// Built before the tests run, so that the scene loader can turn the name "PressCounter" in kStack
// into this class; the string here and the one in the scene must stay the same.
const host::Registration<PressCounter> kPressCounter("PressCounter", [](auto& c) {
    c.field("presses", &PressCounter::presses);
});

// Three cells in a row, two items, and a plain board under them that is no cell. Home and
// Right start full, Left empty. Item colours differ so a drawing shows which is which.
const char* kBoard = R"({"objects": [
  {"name": "Board", "position": [640, 360], "size": [1280, 720],
   "components": [{"class": "Image", "colour": "#F5F1E8"}],
   "children": [
    {"name": "Left", "position": [300, 300], "size": [200, 100],
     "components": [{"class": "Image", "colour": "#000000"},
                    {"class": "DropCell", "empty_colour": "#EEEEEE", "full_colour": "#2E8B57"}],
     "children": [{"name": "Caption", "position": [300, 340], "size": [200, 20],
                   "components": [{"class": "TextLabel", "text": "借方"}]}]},
    {"name": "Home", "position": [640, 300], "size": [200, 100],
     "components": [{"class": "Image", "colour": "#000000"},
                    {"class": "DropCell", "empty_colour": "#EEEEEE", "full_colour": "#2E8B57"}],
     "children": [{"name": "Cash", "position": [640, 300], "size": [160, 60],
                   "components": [{"class": "Image", "colour": "#1F4E79"}, {"class": "DragItem"}],
                   "children": [{"name": "Text", "size": [160, 60],
                                 "components": [{"class": "TextLabel", "text": "現金"}]}]}]},
    {"name": "Right", "position": [980, 300], "size": [200, 100],
     "components": [{"class": "Image", "colour": "#000000"},
                    {"class": "DropCell", "empty_colour": "#EEEEEE", "full_colour": "#2E8B57"}],
     "children": [{"name": "Loan", "position": [980, 300], "size": [160, 60],
                   "components": [{"class": "Image", "colour": "#E07A1F"}, {"class": "DragItem"}]}]},
    {"name": "Tray", "position": [640, 600], "size": [600, 120],
     "components": [{"class": "Image", "colour": "#FFFFFF"}]}
   ]}
]})";

// The same values as empty_colour and full_colour in kBoard, with full alpha. The cells' own
// images start as #000000, so a cell that shows either of these was coloured by its DropCell and
// not by the scene.
const host::Colour kEmpty{0xEE, 0xEE, 0xEE, 0xFF};
const host::Colour kFull{0x2E, 0x8B, 0x57, 0xFF};

class KitTest : public test::GameTest {
protected:
    // The scene has to be written before it can be loaded by name, and the one frame lets the
    // cells take their colours before a test looks at them.
    KitTest() {
        write_scene("Board", kBoard);
        load("Board");
        frames(1);
    }
    // Dereferences the result at once, so the name must be on the board; a test that expects no
    // such object has to call find_by_name itself and compare with nullptr.
    host::Object& item(const char* name) { return *host().find_by_name(name); }
    std::string parent_of(const char* name) { return item(name).parent()->name(); }
    host::Colour colour_of(const std::string& path) { return component<host::Image>(path).colour; }
    // Acts at once, without a frame, which is why a drop can be checked right after Up;
    // queue_pointer, used in the last test, waits for a frame instead.
    void pointer(Phase phase, float x, float y) { host().pointer_now(phase, x, y); }
    int item_count() {
        int n = 0;
        // The comparison binds before +=, so each object adds 1 if it has a DragItem and 0 if not.
        for (host::Object* o : host().all_objects()) n += o->find_component<host::DragItem>() != nullptr;
        return n;
    }
};

// Left has a child, its Caption, and still counts as empty: what fills a cell is an item, not just
// anything below it.
TEST_F(KitTest, CellsShowTheirFullOrEmptyColourFromTheFirstFrame) {
    EXPECT_EQ(colour_of("Board/Left"), kEmpty);
    EXPECT_EQ(colour_of("Board/Home"), kFull);
    EXPECT_EQ(colour_of("Board/Right"), kFull);
}

TEST_F(KitTest, ADropOnAnEmptyCellMakesTheItemItsChildCentredOnItAndRecoloursBothCells) {
    pointer(Phase::Down, 600, 290);  // off the item's centre: the grab point must not matter
    // The grab was 40 left of and 10 above the centre, so the drawing is centred on (360, 340)
    // when released. The pointer at (320, 330) is inside Left's 200 to 400 by 250 to 350, and the
    // item then snaps to the centre (300, 300).
    pointer(Phase::Move, 320, 330);
    pointer(Phase::Up, 320, 330);
    EXPECT_EQ(parent_of("Cash"), "Left");
    EXPECT_EQ(item("Cash").position(), (host::Vec3{300, 300, 0}));
    EXPECT_EQ(item("Cash").child("Text")->position(), (host::Vec3{300, 300, 0}));  // children move along
    EXPECT_EQ(colour_of("Board/Left"), kFull);
    EXPECT_EQ(colour_of("Board/Home"), kEmpty);
}

TEST_F(KitTest, WhileDraggedTheItemStaysInItsCellAndOnlyItsDrawingFollowsThePointer) {
    pointer(Phase::Down, 650, 310);
    pointer(Phase::Move, 900, 500);
    frames(1);
    EXPECT_EQ(parent_of("Cash"), "Home");
    EXPECT_EQ(item("Cash").position(), (host::Vec3{640, 300, 0}));
    EXPECT_EQ(colour_of("Board/Home"), kFull);
    ASSERT_NE(host().dragging(), nullptr);

    // The drawing: everything else in hierarchy order, then the item under the pointer with
    // the same grab offset it was picked up with (10 px right of and 10 px below its centre).
    struct Recording : host::Canvas {
        std::vector<std::pair<host::Rect, host::Colour>> fills;
        std::vector<std::string> texts;
        void fill(host::Rect r, host::Colour c, float) override { fills.push_back({r, c}); }
        void texture(const host::Texture&, host::Rect, host::Rect, host::Colour) override {}
        void text(const std::string& t, host::Rect, float, host::Colour, host::TextAlign) override { texts.push_back(t); }
    } canvas;
    host().draw(canvas);
    ASSERT_FALSE(canvas.fills.empty());
    const auto& [last, colour] = canvas.fills.back();
    EXPECT_EQ(colour, (host::Colour{0x1F, 0x4E, 0x79, 0xFF}));
    // With the 160 by 60 item the rectangle starts at (810, 460): 810 + 80 = 890 and 460 + 30 =
    // 490, which is the pointer at (900, 500) less the offset of 10 each way.
    EXPECT_FLOAT_EQ(last.x + last.w / 2, 890);
    EXPECT_FLOAT_EQ(last.y + last.h / 2, 490);
    ASSERT_FALSE(canvas.texts.empty());
    EXPECT_EQ(canvas.texts.back(), "現金");  // the item's own label comes with it, on top
    int drawn = 0;
    // The colour stands in for the item here: no other image on the board is #1F4E79, so a second
    // match could only be the item drawn twice.
    for (const auto& [rect, c] : canvas.fills) drawn += c == colour;
    EXPECT_EQ(drawn, 1) << "the item must not also be drawn in its cell";
}

TEST_F(KitTest, ADropOutsideEveryCellLeavesTheItemWhereItWas) {
    for (auto [x, y] : {std::pair{640.0f, 600.0f} /* the tray, no cell */, {60.0f, 60.0f} /* the bare board */,
                        {2000.0f, 2000.0f} /* off the canvas */}) {
        // Each round picks Cash up at Home's centre again, so it also relies on the drop before
        // having left it there.
        pointer(Phase::Down, 640, 300);
        pointer(Phase::Move, x, y);
        pointer(Phase::Up, x, y);
        EXPECT_EQ(parent_of("Cash"), "Home") << x << "," << y;
        EXPECT_EQ(item("Cash").position(), (host::Vec3{640, 300, 0}));
        EXPECT_EQ(host().dragging(), nullptr);
    }
    EXPECT_EQ(colour_of("Board/Home"), kFull);
}

TEST_F(KitTest, ADropOnAFullCellExchangesTheTwoItemsAndNeitherIsLostOrCopied) {
    drag("Board/Home/Cash", "Board/Right");  // the pointer ends over Loan, which covers Right
    EXPECT_EQ(parent_of("Cash"), "Right");
    EXPECT_EQ(parent_of("Loan"), "Home");
    EXPECT_EQ(item("Cash").position(), (host::Vec3{980, 300, 0}));
    EXPECT_EQ(item("Loan").position(), (host::Vec3{640, 300, 0}));
    EXPECT_EQ(item_count(), 2);
    EXPECT_EQ(host().find_by_name("Cash(Clone)"), nullptr);
    EXPECT_EQ(colour_of("Board/Home"), kFull);
    EXPECT_EQ(colour_of("Board/Right"), kFull);
    // Right and Home can be checked by child count because an item is their only child; Left would
    // count its Caption too.
    EXPECT_EQ(host().find("Board/Right").children().size(), 1u);
    EXPECT_EQ(host().find("Board/Home").children().size(), 1u);
}

TEST_F(KitTest, AnItemFromOutsideEveryCellExchangesIntoThePlaceItLeft) {
    // Tray has an image but no DropCell, so this item starts outside the cells and has no cell to
    // send Loan back to.
    host::Object& loose = host().create_object("Loose", &host().find("Board/Tray"));
    loose.set_position({500, 600, 0});
    loose.set_size({100, 50});
    loose.add_component<host::Image>();
    loose.add_component<host::DragItem>();
    drag("Board/Tray/Loose", "Board/Right");
    EXPECT_EQ(parent_of("Loose"), "Right");
    EXPECT_EQ(parent_of("Loan"), "Tray");
    EXPECT_EQ(item("Loan").position(), (host::Vec3{500, 600, 0}));
    EXPECT_EQ(host().find("Board/Right").children().size(), 1u);
}

TEST_F(KitTest, ADropOnALabelInsideACellCountsAsADropOnTheCell) {
    pointer(Phase::Down, 640, 300);
    // Without a Move in between, the point of Up alone decides the cell.
    pointer(Phase::Up, 300, 340);  // over Left's caption, which has no image of its own
    EXPECT_EQ(parent_of("Cash"), "Left");
}

TEST_F(KitTest, DroppingAnItemBackOnItsOwnCellChangesNothing) {
    drag("Board/Home/Cash", "Board/Home");
    EXPECT_EQ(parent_of("Cash"), "Home");
    EXPECT_EQ(item("Cash").position(), (host::Vec3{640, 300, 0}));
    EXPECT_EQ(host().find("Board/Home").children().size(), 1u);
    EXPECT_EQ(colour_of("Board/Home"), kFull);
}

TEST_F(KitTest, AnItemMovesOnFromCellToCellAndEveryCellKeepsItsColourRight) {
    drag("Board/Home/Cash", "Board/Left");
    drag("Board/Left/Cash", "Board/Right");  // exchange: Loan goes to Left
    EXPECT_EQ(parent_of("Cash"), "Right");
    EXPECT_EQ(parent_of("Loan"), "Left");
    EXPECT_EQ(colour_of("Board/Left"), kFull);
    EXPECT_EQ(colour_of("Board/Home"), kEmpty);
    EXPECT_EQ(colour_of("Board/Right"), kFull);
}

// Two overlapping counters: a press reaches only the topmost one (the later in file order),
// and a press on a child without a handler of its own reaches its parent's handler.
const char* kStack = R"({"objects": [
  {"name": "Under", "position": [400, 300], "size": [300, 200],
   "components": [{"class": "Image"}, {"class": "PressCounter"}]},
  {"name": "Over", "position": [450, 300], "size": [300, 200],
   "components": [{"class": "Image"}, {"class": "PressCounter"}],
   "children": [{"name": "Icon", "position": [500, 300], "size": [40, 40], "components": [{"class": "Image"}]}]}
]})";

class PointerTest : public test::GameTest {};

// Under covers x from 250 to 550 and Over from 300 to 600, so 420 and 500 lie in both and 260 in
// Under alone. That gives Over two presses and Under one.
TEST_F(PointerTest, APressReachesOnlyTheTopmostObjectUnderIt) {
    write_scene("Stack", kStack);
    load("Stack");
    auto tap = [&](float x, float y) {
        host().pointer_now(Phase::Down, x, y);
        host().pointer_now(Phase::Up, x, y);
    };
    tap(420, 300);  // both cover this point
    tap(500, 300);  // the icon, a child without a handler
    tap(260, 300);  // only Under
    EXPECT_EQ(component<PressCounter>("Over").presses, 2);
    EXPECT_EQ(component<PressCounter>("Under").presses, 1);
}

// Keeps the colour of every fill drawn.
class FillColours : public host::Canvas {
public:
    std::vector<host::Colour> fills;
    void fill(host::Rect, host::Colour colour, float) override { fills.push_back(colour); }
    void texture(const host::Texture&, host::Rect, host::Rect, host::Colour) override {}
    void text(const std::string&, host::Rect, float, host::Colour, host::TextAlign) override {}
};

TEST_F(PointerTest, AButtonsImageDrawsDarkerUnderThePointerAndWhilePressedThoughTheButtonCameLater) {
    write_scene("Key", R"({"objects": [{"name": "Key", "position": [200, 200], "size": [100, 50],
                                        "components": [{"class": "Image", "colour": "#808080"}]}]})");
    load("Key");
    const host::Colour grey{0x80, 0x80, 0x80, 0xFF};
    // Draws onto a new canvas each time, so at(0) is the fill of the scene's only image in this
    // drawing and not one left from before; with no fill at all it throws.
    auto drawn = [&] {
        FillColours canvas;
        host().draw(canvas);
        return canvas.fills.at(0);
    };
    host().hover_at(200, 200);
    frames(1);
    EXPECT_EQ(drawn(), grey);  // no button: nothing to reach
    // The pointer is not moved after this, so the hover has to be found again by the frame and not
    // only when the pointer moves.
    host().find("Key").add_component<host::Button>();
    frames(1);
    EXPECT_EQ(drawn(), grey.scaled(0.9f));
    host().pointer_now(Phase::Down, 200, 200);
    // No frame runs after Down: the press shows in the next drawing, and 0.82 replaces the hover's
    // 0.9 rather than multiplying with it.
    EXPECT_EQ(drawn(), grey.scaled(0.82f));
    host().pointer_now(Phase::Up, 200, 200);
    // The release alone would leave the pointer on the key, which spans 150 to 250 by 175 to 225,
    // so it is moved off before plain grey is expected.
    host().hover_at(600, 600);
    frames(1);
    EXPECT_EQ(drawn(), grey);
}

TEST_F(KitTest, PointerEventsQueuedByTheWindowAreDispatchedAtTheStartOfTheNextFrame) {
    host().queue_pointer(Phase::Down, 640, 300);
    host().queue_pointer(Phase::Move, 300, 300);
    host().queue_pointer(Phase::Up, 300, 300);
    EXPECT_EQ(parent_of("Cash"), "Home");
    // One frame has to take all three events in the order they were queued, as the whole drag
    // happens between two checks.
    frames(1);
    EXPECT_EQ(parent_of("Cash"), "Left");
}

}  // namespace
