// The engine layer's mechanisms, on small inline scenes.
#include <gtest/gtest.h>

#include <fstream>

#include "host/api.h"
#include "host/audio.h"
#include "host/host.h"
#include "host/registry.h"
#include "host/resources.h"
#include "host/save.h"
#include "host/sprite_cache.h"
#include "host/ui.h"
#include "support/game_fixture.h"

namespace {

// One list for all recorders, in the order the calls came, so a test can compare the order between
// objects as well as within one.
std::vector<std::string> g_calls;

// Writes each lifecycle call it gets as "name:call".
class Recorder : public host::Component {
public:
    // Set from the scene, or by hand after add_component. Calls made before it is set are written
    // with an empty name, so calls_of() doesn't find them under the later one.
    std::string name;
    host::ObjectRef target;
    std::vector<host::ObjectRef> others;
    // Registered below as a static field, so reset_statics() can put it back to 7.
    static inline int counter = 7;
    void created() override { g_calls.push_back(name + ":created"); }
    void enabled() override { g_calls.push_back(name + ":enabled"); }
    void first_frame() override { g_calls.push_back(name + ":first"); }
    void every_frame() override { g_calls.push_back(name + ":frame"); }
    void disabled() override { g_calls.push_back(name + ":disabled"); }
    // The two marks stand around the use of target. If target is unset, the arrow fails and just
    // touch-begin is written; if it wakes an object, that object's created and enabled fall
    // between the marks.
    void Touch() {
        g_calls.push_back(name + ":touch-begin");
        target->set_active(true);
        g_calls.push_back(name + ":touch-end");
    }
    void Tick() { g_calls.push_back(name + ":tick"); }
    // Index 1 is the second reference. A list too short for it would throw std::out_of_range
    // instead of a host failure.
    void TouchSecond() { others.at(1)->set_active(true); }
};
// Constructed before the tests run, as it stands at namespace scope. The strings are the names
// that scene files, buttons, timers and call_routine() use, so renaming one here means renaming it
// in the scenes below too.
const host::Registration<Recorder> kRecorder("Recorder", [](auto& c) {
    c.field("name", &Recorder::name).field("target", &Recorder::target).field("others", &Recorder::others);
    c.static_field("counter", &Recorder::counter);
    c.routine("Touch", &Recorder::Touch).routine("Tick", &Recorder::Tick);
    c.routine("TouchSecond", &Recorder::TouchSecond);
});

// Runs ahead of a plain Recorder despite its name, because of the slot given below.
class LateRecorder : public Recorder {};
const host::Registration<LateRecorder> kLateRecorder("LateRecorder", [](auto& c) {
    c.field("name", &LateRecorder::name);
    c.slot(-10);
});

// Adds a Recorder named "spawned" to its object in its first frame.
class Spawner : public host::Component {
public:
    // The name is set after add_component() returns, so created and enabled have already been
    // written without it. The cast is unchecked and relies on "Recorder" being registered for this
    // class.
    void first_frame() override { static_cast<Recorder&>(object().add_component("Recorder")).name = "spawned"; }
};
const host::Registration<Spawner> kSpawner("Spawner", [](auto&) {});

class HostTest : public test::GameTest {
protected:
    // googletest builds a new fixture for each test, so the list is empty before a test's scene
    // loads.
    HostTest() { g_calls.clear(); }
    // Picks out one recorder's calls in order and drops the name: "a:frame" becomes "frame". The
    // colon is part of the match, so "u" doesn't also collect the calls of "u-music".
    std::vector<std::string> calls_of(const std::string& who) const {
        std::vector<std::string> out;
        for (const auto& c : g_calls)
            if (c.rfind(who + ":", 0) == 0) out.push_back(c.substr(who.size() + 1));
        return out;
    }
};

// A is shown and refers to B, which starts hidden. The recorders have lowercase names to tell them
// from their objects, and Child has no component at all.
const char* kTwoObjects = R"({"objects": [
  {"name": "A", "components": [{"class": "Recorder", "name": "a", "target": "B"}],
   "children": [{"name": "Child", "size": [10, 10]}]},
  {"name": "B", "active": false, "components": [{"class": "Recorder", "name": "b"}]}
]})";

TEST_F(HostTest, ObjectsAreFoundByHierarchyPathAndAMissPathNamesTheMissingSegment) {
    write_scene("T", kTwoObjects);
    load("T");
    EXPECT_EQ(host().find("A/Child").path(), "A/Child");
    try {
        host().find("A/Nope/Deeper");
        // Reached when find() throws nothing; without it a find() that fails silently would pass
        // the test.
        FAIL() << "no failure";
    } catch (const host::Failure& f) {
        EXPECT_EQ(f.kind(), host::FailureKind::MissingObject);
        // The first segment that can't be found is named: Nope, not Deeper, which was never looked
        // for.
        EXPECT_NE(std::string(f.what()).find("\"Nope\""), std::string::npos) << f.what();
    }
}

TEST_F(HostTest, ReferencesCountAsMissingWhenUnsetAndAtOnceWhenDestroyed) {
    write_scene("T", kTwoObjects);
    load("T");
    // Unset and destroyed references both count as not alive, but get() gives them different
    // failure kinds, so a log can tell a field that was not filled in from one whose object has
    // gone.
    host::ObjectRef unset;
    EXPECT_FALSE(unset.alive());
    try {
        unset.get();
        FAIL();
    } catch (const host::Failure& f) {
        EXPECT_EQ(f.kind(), host::FailureKind::UnsetReference);
    }
    host::ObjectRef child = host().find("A/Child").ref();
    // Destroying A takes its child along. No frame is run before the checks, so the reference has
    // to notice at once.
    host().destroy(host().find("A"));
    EXPECT_FALSE(child.alive());
    try {
        child.get();
        FAIL();
    } catch (const host::Failure& f) {
        EXPECT_EQ(f.kind(), host::FailureKind::DestroyedObject);
    }
    // try_find() answers a missing path with null, where find() throws.
    EXPECT_EQ(host().try_find("A/Child"), nullptr);
}

TEST_F(HostTest, LifecycleRunsCreatedEnabledFirstFrameThenEveryFrameOnlyWhileActive) {
    write_scene("T", kTwoObjects);
    load("T");
    frames(2);
    // The first frame brings both first and frame, so two frames give one first and two frames.
    EXPECT_EQ(calls_of("a"), (std::vector<std::string>{"created", "enabled", "first", "frame", "frame"}));
    EXPECT_TRUE(calls_of("b").empty());  // inactive from the scene: not even created

    // Three switches between frames: created comes once, enabled at each showing, and first waits
    // for the next frame to run.
    host().find("B").set_active(true);
    host().find("B").set_active(false);
    host().find("B").set_active(true);
    frames(1);
    EXPECT_EQ(calls_of("b"), (std::vector<std::string>{"created", "enabled", "disabled", "enabled", "first", "frame"}));
}

// The frame looks for components waiting for their first frame only after something woke one:
// a component hidden again before its first frame, or added during another's, still gets it.
TEST_F(HostTest, AFirstFrameComesHoweverLateTheComponentIsShownOrAdded) {
    write_scene("T", kTwoObjects);
    load("T");
    frames(1);
    // Shown and hidden again with no frame between, so B is created but still owed its first
    // frame. The three frames that follow while it is hidden must not use that up.
    host().find("B").set_active(true);
    host().find("B").set_active(false);
    frames(3);
    EXPECT_EQ(calls_of("b"), (std::vector<std::string>{"created", "enabled", "disabled"}));
    host().find("B").set_active(true);
    frames(1);
    EXPECT_EQ(calls_of("b"), (std::vector<std::string>{"created", "enabled", "disabled", "enabled", "first", "frame"}));

    // Added to a shown object between frames, and from inside a first frame.
    static_cast<Recorder&>(host().find("A").add_component("Recorder")).name = "between";
    host().find("B").set_active(false);
    host().find("B").add_component("Recorder");  // hidden: not even created yet
    frames(1);
    // A is shown, so created and enabled ran inside add_component(), before the name was set. That
    // is why they are missing here.
    EXPECT_EQ(calls_of("between"), (std::vector<std::string>{"first", "frame"}));
    host().find("A").add_component("Spawner");
    // The Spawner adds its Recorder during the first of these frames. Only one frame call is
    // expected after two frames, so the new component gets no every_frame in the frame that added
    // it.
    frames(2);
    EXPECT_EQ(calls_of("spawned"), (std::vector<std::string>{"first", "frame"}));
}

TEST_F(HostTest, AFailureStopsOnlyTheRoutineThatMeetsItAndLeavesEarlierStepsDone) {
    write_scene("T", R"({"objects": [
      {"name": "A", "components": [{"class": "Recorder", "name": "a"}]}]})");
    load("T");
    auto& a = component<Recorder>("A");
    // call_routine() catches the failure, records it and returns false, so nothing is thrown into
    // the test. What Touch did before the failing line stays done.
    EXPECT_FALSE(host().call_routine(&a, "Recorder", "Touch"));  // target never set
    EXPECT_EQ(calls_of("a").back(), "touch-begin");
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_EQ(failures()[0].kind, host::FailureKind::UnsetReference);
    EXPECT_EQ(failures()[0].class_name, "Recorder");
    EXPECT_EQ(failures()[0].routine, "Touch");
    // The message has to name the class and the field, so that the scene entry to fill in can be
    // found.
    EXPECT_NE(failures()[0].what.find("Recorder.target"), std::string::npos) << failures()[0].what;
    frames(1);
    EXPECT_EQ(calls_of("a").back(), "frame");  // and the game goes on
}

TEST_F(HostTest, AnEarlierExecutionSlotRunsBeforeFileOrder) {
    write_scene("T", R"({"objects": [
      {"name": "First", "components": [{"class": "Recorder", "name": "file-first"}]},
      {"name": "Second", "components": [{"class": "LateRecorder", "name": "slot-first"}]}]})");
    load("T");
    // Drops the created and enabled calls of the load, leaving just the frame order to compare.
    g_calls.clear();
    frames(2);
    // All first frames come before any every_frame, and within both passes slot -10 goes first
    // although its object stands second in the file.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"slot-first:first", "file-first:first", "slot-first:frame",
                                                 "file-first:frame", "slot-first:frame", "file-first:frame"}));
}

TEST_F(HostTest, RepeatingTimerCallsEverySecondOfScaledTimeAndDiesWithItsComponent) {
    write_scene("T", kTwoObjects);
    load("T");
    auto& a = component<Recorder>("A");
    host().start_repeating(a, "Tick");
    // The fixture runs 60 frames to the second: nothing is due after 59, and the next frame brings
    // the first tick.
    frames(59);
    EXPECT_TRUE(std::count(g_calls.begin(), g_calls.end(), "a:tick") == 0);
    frames(1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a:tick"), 1);
    // The timer counts game time, so ten seconds of frames with the clock stopped add nothing. The
    // release below must use the same name as the stop.
    host().game_clock().stop("test");
    frames(600);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a:tick"), 1);
    host().game_clock().release("test");
    // Nine more seconds bring the count from 1 to 10. A timer that lost or gained a little each
    // second could miss this exact number.
    frames(60 * 9);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a:tick"), 10);  // no drift over ten seconds
    host().destroy(host().find("A"));
    frames(120);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a:tick"), 10);
}

TEST_F(HostTest, SceneLoadKeepsSurvivorsNotifiesAndResetsTimeScale) {
    write_scene("T", kTwoObjects);
    write_scene("U", R"({"objects": [{"name": "U"}]})");
    load("T");
    // Only the child is kept, so its parent A goes with the scene and Child is then found without
    // A in its path.
    host().keep_across_loads(host().find("A/Child"));
    std::vector<std::string> loaded;
    host().on_scene_loaded(component<Recorder>("A"), [&](const std::string& n) { loaded.push_back(n); });
    // Never released in this test, so a time scale of 1 after the load shows that loading resets
    // it.
    host().game_clock().stop("test");
    load("U");
    EXPECT_NE(host().try_find("Child"), nullptr);  // kept, now a root
    EXPECT_EQ(host().try_find("B"), nullptr);
    EXPECT_EQ(host().time_scale(), 1.0f);
    // The rule's owner (A) is gone with the first load's scene: later loads skip it.
    EXPECT_TRUE(loaded.empty());
}

TEST_F(HostTest, SceneLoadedRuleRunsWhileItsOwnerLives) {
    write_scene("T", kTwoObjects);
    write_scene("U", R"({"objects": [{"name": "U"}]})");
    load("T");
    // Here the owner itself is kept, so its rule hears both loads that follow, in order.
    host().keep_across_loads(host().find("A"));
    std::vector<std::string> loaded;
    host().on_scene_loaded(component<Recorder>("A"), [&](const std::string& n) { loaded.push_back(n); });
    load("U");
    load("T");
    EXPECT_EQ(loaded, (std::vector<std::string>{"U", "T"}));
}

TEST_F(HostTest, ALoadRequestedInAFrameHappensAfterItAndTheLastRequestWins) {
    write_scene("T", kTwoObjects);
    write_scene("U", R"({"objects": [{"name": "U"}]})");
    load("T");
    // No such scene was written. The request must be replaced by the next one without being tried,
    // and T stays loaded until the frame runs.
    host::load_scene("Nowhere");
    host::load_scene("U");
    EXPECT_EQ(host().scene_name(), "T");
    frames(1);
    EXPECT_EQ(host().scene_name(), "U");
}

TEST_F(HostTest, LoadingASceneWithNoFileWritesAFailureAndKeepsTheCurrentScene) {
    write_scene("T", kTwoObjects);
    load("T");
    // Has no scene file. The load has to fail before T is taken down, since A must still be found
    // afterwards.
    host::load_scene("12");
    frames(1);
    EXPECT_EQ(host().scene_name(), "T");
    EXPECT_NE(host().try_find("A"), nullptr);
    ASSERT_FALSE(failures().empty());
    EXPECT_EQ(failures().back().kind, host::FailureKind::MissingScene);
}

TEST_F(HostTest, InstancesOfATemplateAreNamedCloneAndTheTemplateOutlivesItsScene) {
    write_scene("T", R"({"objects": [{"name": "Keeper", "components": [{"class": "Recorder", "name": "k", "target": "Music"}]}],
                         "templates": [{"name": "Music", "components": [{"class": "Recorder", "name": "m"}]}]})");
    write_scene("U", R"({"objects": []})");
    load("T");
    auto& keeper = component<Recorder>("Keeper");
    // Keeper goes on to U still holding its reference to T's template, which is why the template
    // has to outlive the scene it came from.
    host().keep_across_loads(host().find("Keeper"));
    EXPECT_EQ(host().try_find("Music"), nullptr);  // a template is not part of the scene
    host::Object& copy = host().instantiate(keeper.target.get());
    EXPECT_EQ(copy.name(), "Music(Clone)");
    // A copy is created and enabled at once, without waiting for a frame. The template itself has
    // made no calls, or there would be more entries here.
    EXPECT_EQ(calls_of("m"), (std::vector<std::string>{"created", "enabled"}));
    load("U");
    EXPECT_TRUE(keeper.target.alive());
    EXPECT_EQ(host().instantiate(keeper.target.get()).name(), "Music(Clone)");
}

TEST_F(HostTest, ResetStaticsPutsRegisteredStaticFieldsBackToTheirStartValues) {
    Recorder::counter = 99;
    host::Registry::instance().reset_statics();
    EXPECT_EQ(Recorder::counter, 7);
}

TEST_F(HostTest, SettingsReadZeroUntilWrittenAndSurviveARestart) {
    EXPECT_EQ(setting("score"), 0);
    host::set_setting("score", 42);
    // The last value written counts, and it must come back from the save with its sign.
    host::set_setting("score", -3);
    restart();
    EXPECT_EQ(setting("score"), -3);
    EXPECT_TRUE(host().settings().durable());
}

TEST_F(HostTest, ResourcePathsThatAreAbsoluteOrClimbOutAreRefused) {
    // The third path starts in a folder of the resources and climbs out later, so looking at the
    // start of a path is not enough. The last one stays inside and simply doesn't exist, which
    // must be told apart from a refusal.
    struct Case {
        const char* path;
        host::FailureKind kind;
    } cases[] = {
        {"/etc/passwd", host::FailureKind::RefusedPath},
        {"../secret", host::FailureKind::RefusedPath},
        {"scenes/../../x", host::FailureKind::RefusedPath},
        {"ui/../../../etc/passwd", host::FailureKind::RefusedPath},
        {"no/such/file", host::FailureKind::MissingResource},
    };
    for (const auto& c : cases) {
        try {
            host().resources().locate(c.path, ".png");
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const host::Failure& f) {
            EXPECT_EQ(f.kind(), c.kind) << c.path;
        }
    }
    // Asked whether a scene exists, the host answers false for a path that climbs out instead of
    // throwing.
    EXPECT_FALSE(host().scene_exists("../../scenes/Boot"));
}

// Cover comes after Go among the children and so lies over it, filling the whole panel once shown.
// Go's bound call names another object, Panel, whose Recorder counts the taps as ticks.
const char* kButtons = R"({"objects": [
  {"name": "Panel", "position": [100, 100], "size": [200, 200],
   "components": [{"class": "Recorder", "name": "p"}],
   "children": [
     {"name": "Go", "position": [100, 100], "size": [80, 40],
      "components": [{"class": "Image"}, {"class": "Button", "calls": [{"path": "Panel", "class": "Recorder", "routine": "Tick"}]}],
      "children": [{"name": "Text", "size": [80, 40], "components": [{"class": "TextLabel", "text": "go"}]}]},
     {"name": "Cover", "active": false, "position": [100, 100], "size": [200, 200], "components": [{"class": "Image"}]}]}
]})";

TEST_F(HostTest, ATapOnAButtonMakesItsBoundCallsAndACoveredButtonGetsNone) {
    write_scene("T", kButtons);
    load("T");
    click("Panel/Go/Text");  // a press on the label reaches the button under it
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p:tick"), 1);
    host().find("Panel/Cover").set_active(true);
    click("Panel/Go");
    // Still one tick: Cover has an Image and no Button, yet it takes the press and doesn't let it
    // through.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p:tick"), 1);
}

}  // namespace

namespace {

TEST_F(HostTest, AMissingSoundIsLoggedAndTheRoutinePlayingItGoesOn) {
    write_scene("T", R"({"objects": [{"name": "A", "components": [{"class": "AudioSource", "clip": "audio/none"}]}]})");
    load("T");
    auto& sound = component<host::AudioSource>("A");
    // play() records the missing file as a failure and returns, so a routine that plays a sound
    // can run its remaining steps.
    EXPECT_NO_THROW(sound.play());
    EXPECT_FALSE(sound.playing());
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_EQ(failures()[0].kind, host::FailureKind::MissingResource);
}

}  // namespace

namespace {

TEST_F(HostTest, FailureLinesNameTheFieldAndTheMissingSegment) {
    write_scene("T", R"({"objects": [
      {"name": "A", "components": [{"class": "Recorder", "name": "a", "target": "A/Nope/Deeper", "others": ["A", null]}]}]})");
    load("T");
    // Loading reports just the path that can't be found. The null in others is accepted and
    // becomes a failure when TouchSecond uses it.
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_NE(failures()[0].what.find("A/Nope/Deeper (no \"Nope\""), std::string::npos) << failures()[0].what;
    auto& a = component<Recorder>("A");
    EXPECT_FALSE(host().call_routine(&a, "Recorder", "TouchSecond"));
    EXPECT_EQ(failures().back().kind, host::FailureKind::UnsetReference);
    // For a list the message also gives the index, counted from 0, so the null after "A" is [1].
    EXPECT_NE(failures().back().what.find("Recorder.others on A[1]"), std::string::npos) << failures().back().what;
}

TEST_F(HostTest, ATemplateReferenceFindsItsOwnScenesTemplateNotAnotherOfTheSameName) {
    const char* scene = R"({"objects": [{"name": "Keeper", "components": [{"class": "Recorder", "name": "%s", "target": "Music"}]}],
                            "templates": [{"name": "Music", "components": [{"class": "Recorder", "name": "%s-music"}]}]})";
    // Both scenes have a Keeper and a template called Music. Only the recorder names differ,
    // t-music and u-music, and they show which template was copied.
    char first[512], second[512];
    std::snprintf(first, sizeof first, scene, "t", "t");
    std::snprintf(second, sizeof second, scene, "u", "u");
    write_scene("T", first);
    write_scene("U", second);
    // T's template outlives its scene, so by the time U is loaded there are two called Music to
    // choose from.
    load("T");
    load("U");
    host().instantiate(component<Recorder>("Keeper").target.get());
    EXPECT_EQ(calls_of("u-music"), (std::vector<std::string>{"created", "enabled"}));
    EXPECT_TRUE(calls_of("t-music").empty());
}

TEST_F(HostTest, ARepeatingTimerRunsOnWhileItsObjectIsInactive) {
    write_scene("T", kTwoObjects);
    load("T");
    host().start_repeating(component<Recorder>("A"), "Tick");
    // Hiding an object ends its every_frame calls but not its timers: 120 frames are two seconds
    // and bring two ticks. A timer that should rest while its object is hidden has to be ended
    // some other way.
    host().find("A").set_active(false);
    frames(120);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a:tick"), 2);
}

TEST_F(HostTest, APressQueuedAsASceneLoadsReachesItOnlyAfterItsFirstFrames) {
    write_scene("T", R"({"objects": [
      {"name": "A", "position": [50, 50], "size": [40, 40],
       "components": [{"class": "Image"}, {"class": "Recorder", "name": "a", "target": "B"},
                      {"class": "Button", "calls": [{"path": "A", "class": "Recorder", "routine": "Touch"}]}]},
      {"name": "B", "active": false}]})");
    load("T");
    // Press and release are both queued before the scene has run a frame, at the position of A.
    host().queue_pointer(host::Host::PointerPhase::Down, 50, 50);
    host().queue_pointer(host::Host::PointerPhase::Up, 50, 50);
    frames(1);
    // Within one frame the first frames come first, then the queued input, then every_frame. A
    // button's routine can therefore count on what first_frame set up.
    EXPECT_EQ(calls_of("a"), (std::vector<std::string>{"created", "enabled", "first", "touch-begin", "touch-end", "frame"}));
}

TEST_F(HostTest, ACopyOfALiveObjectKeepsItsButtonsBoundCalls) {
    write_scene("T", R"({"objects": [
      {"name": "A", "size": [40, 40], "components": [{"class": "Image"},
        {"class": "Button", "calls": [{"path": "A", "class": "Recorder", "routine": "Tick"}]},
        {"class": "Recorder", "name": "a"}]}]})");
    load("T");
    host::Object& copy = host().instantiate(host().find("A"));
    const auto& calls = copy.component<host::Button>().calls;
    ASSERT_EQ(calls.size(), 1u) << failure_text();
    // The path is copied as it was written, so the copy's button calls the original A and not the
    // copy.
    EXPECT_EQ(calls[0].path, "A");
    EXPECT_EQ(calls[0].class_name, "Recorder");
    EXPECT_EQ(calls[0].routine, "Tick");
    EXPECT_TRUE(failures().empty()) << failure_text();
}

}  // namespace

namespace {

TEST_F(HostTest, ASymbolicLinkLeadingOutOfTheResourcesIsRefusedAndOneWithinIsFollowed) {
    test::TempDir outside;
    std::ofstream(outside.path() / "secret.csv") << "no,x\n1,2\n";
    // Three links are made under it: a file link and a folder link that lead out, and a file link
    // that stays inside. The folder link matters because the path read through it,
    // links/dir/secret, looks like an ordinary one.
    const auto root = host().resources().root();
    std::filesystem::create_directories(root / "links");
    std::filesystem::create_symlink(outside.path() / "secret.csv", root / "links" / "out.csv");
    std::filesystem::create_directory_symlink(outside.path(), root / "links" / "dir");
    std::filesystem::create_symlink(root / "scenes" / "Boot.json", root / "links" / "in.json");
    for (const char* path : {"links/out", "links/dir/secret"}) {
        // exists() says false without throwing, while read() below fails with RefusedPath, not as
        // a missing file.
        EXPECT_FALSE(host().resources().exists(path, ".csv")) << path;
        try {
            host().resources().read(path, ".csv");
            ADD_FAILURE() << path << " was read";
        } catch (const host::Failure& f) {
            EXPECT_EQ(f.kind(), host::FailureKind::RefusedPath) << path;
        }
    }
    EXPECT_TRUE(host().resources().exists("links/in", ".json"));
}

TEST(SpriteCacheTest, KeepsTheMostRecentlyUsedPicturesWithinItsBudget) {
    // Makes a picture that has a size but no pixels. At four bytes a pixel, a side of 100 counts
    // as 40,000 bytes.
    auto picture = [](int side) {
        auto texture = std::make_shared<host::Texture>();
        texture->width = texture->height = side;
        return host::Sprite::whole(texture);
    };
    // Room for exactly three of these pictures, 120,000 bytes. The cache holds the last references
    // to them, so all of them may be dropped.
    host::SpriteCache cache(3 * 100 * 100 * 4);
    for (const char* path : {"a", "b", "c"}) cache.keep(path, picture(100));
    // Finding a picture counts as using it. That makes b the oldest, so b goes when d needs room.
    EXPECT_NE(cache.find("a"), nullptr);  // a is now the most recent
    cache.keep("d", picture(100));
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_NE(cache.find("a"), nullptr);
    for (int n = 0; n < 1000; ++n) cache.keep("card" + std::to_string(n), picture(100));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_LE(cache.bytes(), 3u * 100 * 100 * 4);
}

// Pictures a scene still shows cost their memory anyway: they stay found (not decoded a second
// time) and take nothing from the spare bytes kept for pictures no longer shown.
TEST(SpriteCacheTest, PicturesInUseStayAndTheSpareBytesHoldOnlyUnusedOnes) {
    auto picture = [](int side) {
        auto texture = std::make_shared<host::Texture>();
        texture->width = texture->height = side;
        return host::Sprite::whole(texture);
    };
    // Room for two spare pictures, fewer than the five held below.
    host::SpriteCache cache(2 * 100 * 100 * 4);
    std::vector<std::shared_ptr<host::Sprite>> shown;
    for (int n = 0; n < 5; ++n) {
        // The second reference held here is what makes a picture count as in use.
        shown.push_back(picture(100));
        cache.keep("shown" + std::to_string(n), shown.back());
    }
    for (int n = 0; n < 100; ++n) cache.keep("card" + std::to_string(n), picture(100));
    // Compares pointers, so the cache must give back the very same picture and not an equal one.
    // These finds also make shown3 and shown4 the most recent, which decides what stays below.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(cache.find("shown" + std::to_string(n)), shown[std::size_t(n)]) << n;
    EXPECT_EQ(cache.size(), 5u + 2u);
    shown.clear();  // the scene goes
    // With the outside references gone, all seven pictures are spare, and this call brings them
    // down to the two that fit.
    cache.let_go_past_spare();
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(cache.find("shown4"), nullptr);  // the two found most recently
}

}  // namespace
