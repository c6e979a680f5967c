// A scene that cannot be built is refused whole, before the scene on screen is touched: one
// failure line names the file and the attribute, the current scene runs on, automation's `load`
// says so, and `jiedai check` reports it.
#include <gtest/gtest.h>

#include <sstream>

#include "host/checks.h"
#include "host/host.h"
#include "host/resources.h"
#include "host/ui.h"
#include "support/game_fixture.h"

namespace {

using SceneGuardTest = test::GameTest;

// The button calls the SceneLoader on its own object, so a click asks for the scene "Other". The
// tests use it as the scene that must survive a refused load.
const char* kRunning = R"({"objects": [{"name": "Canvas", "size": [1280, 720], "children": [
  {"name": "Go", "position": [100, 100], "size": [50, 50], "components": [{"class": "Image"},
    {"class": "Button", "calls": [{"path": "Canvas/Go", "class": "SceneLoader", "routine": "Load"}]},
    {"class": "SceneLoader", "scene_name": "Other"}]}]}]})";

// Pastes the attributes as raw JSON after the name, so they must be whole members without a
// trailing comma. A "name" given here repeats the first one and the last one wins, which is how
// the case with the name 5 reaches the check.
std::string scene_with_object(const std::string& attributes) {
    return R"({"objects": [{"name": "Canvas", "children": [{"name": "Bad", )" + attributes + "}]}]}";
}

TEST_F(SceneGuardTest, AWronglyTypedAttributeRefusesTheSceneAndKeepsTheCurrentOne) {
    struct Case {
        std::string json;
        // The text the failure must contain. The quotes are part of it, so a plain word elsewhere
        // in the message cannot match. The last case is no valid JSON at all and can be told only
        // by its file.
        const char* attribute;
    } cases[] = {
        {scene_with_object(R"("active": "yes")"), "\"active\""},
        {scene_with_object(R"("name": 5)"), "\"name\""},
        {scene_with_object(R"("tag": [])"), "\"tag\""},
        {scene_with_object(R"("children": "x")"), "\"children\""},
        {scene_with_object(R"("children": [3])"), "\"object\""},
        {scene_with_object(R"("position": "top")"), "\"position\""},
        {scene_with_object(R"("position": [1, "2"])"), "\"position\""},
        {scene_with_object(R"("size": {"w": 3})"), "\"size\""},
        {scene_with_object(R"("components": {})"), "\"components\""},
        {scene_with_object(R"("components": ["Image"])"), "\"components\""},
        {scene_with_object(R"("components": [{"class": 7}])"), "\"class\""},
        {R"({"objects": {"name": "Canvas"}})", "\"objects\""},
        {R"({"templates": [{"name": "T", "active": 1}]})", "\"active\""},
        {R"([1, 2])", "is not an object"},
        {R"({"objects": [)", "Broken.json"},
    };
    write_scene("Running", kRunning);
    load("Running");
    frames(2);
    for (const auto& c : cases) {
        write_scene("Broken", c.json);
        // Failures pile up over the loop, so each round compares with its own start and demands
        // exactly one more.
        const std::size_t before = failures().size();
        EXPECT_FALSE(host().load_now("Broken")) << c.json;
        ASSERT_EQ(failures().size(), before + 1) << c.json;
        const std::string& what = failures().back().what;
        EXPECT_NE(what.find("scenes/Broken.json"), std::string::npos) << what;
        EXPECT_NE(what.find(c.attribute), std::string::npos) << what;
        EXPECT_EQ(host().scene_name(), "Running");
        // Both scenes have a Canvas, so its presence would prove nothing. Go must still be there
        // and Bad must be absent: a scene built halfway or merged into the old one fails here.
        EXPECT_NE(host().try_find("Canvas/Go"), nullptr) << c.json;
        EXPECT_EQ(host().try_find("Canvas/Bad"), nullptr) << c.json;
        // Runs the surviving scene on, so damage that shows only in an update has a chance to
        // appear.
        frames(1);
    }
}

TEST_F(SceneGuardTest, TheFailureNamesTheObjectByItsPathInTheFile) {
    write_scene("Broken", R"({"objects": [{"name": "Canvas", "children": [{"name": "Panel", "children": [
      {"name": "Title", "active": "yes"}]}]}]})");
    EXPECT_FALSE(host().load_now("Broken"));
    // A place starts with the list and the index in it, then adds one name for each level down to
    // the object.
    EXPECT_NE(failures().back().what.find("objects[0]/Canvas/Panel/Title \"active\" must be true or false"),
              std::string::npos)
        << failures().back().what;

    // An object without a name is placed by the names above it; a component by its number.
    const struct {
        const char* json;
        // In the first case the child has no name and adds no step, so the place ends at Canvas,
        // under root number 1. Components count from zero, so "component 1" is the second, the one
        // without a class. The unnamed template is known by its index alone.
        const char* place;
    } cases[] = {
        {R"({"objects": [{"name": "A"}, {"name": "Canvas", "children": [{"children": [{"tag": 3}]}]}]})",
         "objects[1]/Canvas \"tag\""},
        {R"({"objects": [{"name": "Canvas", "children": [{"name": "B", "components": [{"class": "X"}, {}]}]}]})",
         "objects[0]/Canvas/B component 1 \"class\""},
        {R"({"templates": [{"name": "T"}, {"size": "big"}]})", "templates[1] \"size\""},
    };
    for (const auto& c : cases) {
        write_scene("Broken", c.json);
        EXPECT_FALSE(host().load_now("Broken")) << c.json;
        EXPECT_NE(failures().back().what.find(c.place), std::string::npos) << failures().back().what;
    }
}

TEST_F(SceneGuardTest, AutomationLoadSaysWhenASceneCannotBeBuilt) {
    write_scene("Running", kRunning);
    write_scene("Broken", scene_with_object(R"("active": "yes")"));
    write_scene("Unparsable", R"({"objects": [ {"name": )");
    control("load Running");
    for (const char* name : {"Broken", "Unparsable"}) {
        const std::string reply = control(std::string("load ") + name);
        // rfind from position 0 tests only the start of the reply.
        EXPECT_EQ(reply.rfind("{\"ok\":false,\"error\":", 0), 0u) << reply;
        EXPECT_NE(reply.find(std::string("scenes/") + name + ".json"), std::string::npos) << reply;
    }
    // The number is 1 because no load, refused or accepted, counts as a frame; the scene shows
    // that both refusals left Running in place.
    EXPECT_EQ(control("frame"), R"({"ok":true,"frame":1,"scene":"Running"})");
}

TEST_F(SceneGuardTest, AnExplicitLoadWinsOverALoadQueuedByAnEarlierPress) {
    write_scene("Running", kRunning);
    write_scene("Other", R"({"objects": [{"name": "Elsewhere"}]})");
    write_scene("Chosen", R"({"objects": [{"name": "Here"}]})");
    control("load Running");
    control("frame");
    // The click only queues the load of "Other", which would come with a later frame.
    ASSERT_EQ(control("click Canvas/Go"), R"({"ok":true})");
    // This load happens at once, and the reply already names the new scene. It must also drop the
    // queued one, or the two frames below would end in "Other". They follow the single frame run
    // before the click, hence frame 3.
    EXPECT_EQ(control("load Chosen"), R"({"ok":true,"scene":"Chosen"})");
    EXPECT_EQ(control("frame 2"), R"({"ok":true,"frame":3,"scene":"Chosen"})");
}

TEST_F(SceneGuardTest, CheckReportsASceneThatCannotBeBuilt) {
    // The line breaks matter: they put "active" on the third line, and the report has to give that
    // line and not just the file.
    write_scene("Broken", "{\"objects\": [\n  {\"name\": \"Canvas\",\n   \"active\": \"yes\"}\n]}\n");
    std::ostringstream out;
    EXPECT_GT(host::run_checks(host().resources().root(), out), 0);
    EXPECT_NE(out.str().find("scenes/Broken.json 第 3 列：Host load_scene"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"active\" must be true or false"), std::string::npos) << out.str();
}

TEST_F(SceneGuardTest, CheckReportsButtonCallsThatLeadNowhere) {
    // Four calls, one for each outcome: a missing object, an object without the component, a
    // component without the routine, and a good one. An empty path means the button's own object,
    // so the last two find the SceneLoader on Go.
    write_scene("Calls", R"({"objects": [{"name": "Canvas", "children": [
      {"name": "Go", "components": [{"class": "Image"}, {"class": "SceneLoader"}, {"class": "Button", "calls": [
        {"path": "Canvas/Gone", "class": "SceneLoader", "routine": "Load"},
        {"path": "Canvas/Go", "class": "HPPoint", "routine": "Bad"},
        {"path": "", "class": "SceneLoader", "routine": "Fly"},
        {"path": "", "class": "SceneLoader", "routine": "Load"}]}]}]}]})");
    std::ostringstream out;
    host::run_checks(host().resources().root(), out);
    const char* expected[] = {
        "button Canvas/Go calls Canvas/Gone:SceneLoader.Load: no object Canvas/Gone",
        "button Canvas/Go calls Canvas/Go:HPPoint.Bad: no HPPoint on Canvas/Go",
        "button Canvas/Go calls :SceneLoader.Fly: SceneLoader has no routine Fly",
    };
    for (const char* line : expected) EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
    // The good call must give no complaint. The first expected line also contains
    // "SceneLoader.Load:", but goes on with "no object", so this search does not trip over it.
    EXPECT_EQ(out.str().find("SceneLoader.Load: SceneLoader"), std::string::npos) << out.str();
}

}  // namespace
