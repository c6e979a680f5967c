#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/music.h"
#include "host/audio.h"
#include "host/host.h"
#include "host/ui.h"
#include "support/game_fixture.h"

namespace {

constexpr const char* kMusic = "BGM_01(Clone)";

// A scene with `keepers` music keepers (none: a scene the player reaches without one). The
// template plays at its own volume 0.7, so a fresh copy is easy to tell from a set volume.
std::string scene(int keepers) {
    std::string objects = R"({"name": "Canvas", "position": [640, 360], "size": [1280, 720]})";
    for (int i = 0; i < keepers; ++i)
        objects += R"(, {"name": "Keeper)" + std::to_string(i) +
                   R"(", "components": [{"class": "GameManager", "BGM_01": "BGM_01"}]})";
    return R"({"objects": [)" + objects + R"(], "templates": [{"name": "BGM_01", "components": [
        {"class": "AudioSource", "clip": "audio/bgm", "loop": true, "play_on_start": true, "volume": 0.7}]}]})";
}

class MusicKeeper : public test::GameTest {
protected:
    MusicKeeper() {
        write_scene("Boot", scene(1));
        for (const char* name : {"S0_Openvideo", "S0_Menu", "S0_Menu222", "S1_Stage1"}) write_scene(name, scene(1));
        for (const char* name : {"S2_Stage1_1", "S2_Stage3_2", "S3_GameOver", "S4_StageClear", "S2_Stage1"})
            write_scene(name, scene(0));
        write_scene("Quiet_Menu", scene(0));
    }

    // Loads the scene and runs a frame, as the game does between two loads.
    void visit(const std::string& name) {
        load(name);
        frames(1);
    }

    int music_objects() {
        int n = 0;
        for (host::Object* o : host().roots())
            if (o->name() == kMusic && !o->destroyed()) ++n;
        return n;
    }
    host::Object* music() { return host().try_find(kMusic); }
    float volume() { return music()->component<host::AudioSource>().volume; }
};

TEST_F(MusicKeeper, the_first_keeper_makes_one_music_object_that_survives_the_next_load) {
    load("Boot");
    ASSERT_EQ(music_objects(), 1);
    EXPECT_TRUE(music()->kept_across_loads());
    EXPECT_TRUE(music()->component<host::AudioSource>().playing());
    frames(1);
    visit("Quiet_Menu");
    EXPECT_EQ(music_objects(), 1);
    EXPECT_TRUE(host().try_find("Keeper0")) << "the first keeper survives too";
    EXPECT_TRUE(GameManager::instance.alive());
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_F(MusicKeeper, two_keepers_in_one_scene_make_only_one_music_object) {
    write_scene("Boot", scene(2));
    load("Boot");
    frames(2);
    EXPECT_EQ(music_objects(), 1);
    EXPECT_FALSE(host().find("Keeper1").kept_across_loads()) << "a later keeper lives as long as its scene";
    visit("Quiet_Menu");
    EXPECT_FALSE(host().try_find("Keeper1"));
    EXPECT_EQ(music_objects(), 1);
}

TEST_F(MusicKeeper, volume_follows_the_loaded_scene_and_stages_remove_the_music) {
    struct Step {
        const char* scene;
        float volume;  // < 0: no music object
    };
    // Boot keeps the template's volume: its keeper subscribes on its first frame, after the load.
    const std::vector<Step> steps{
        {"Boot", 0.7f},          {"S0_Openvideo", 0.4f}, {"S0_Menu", 0.4f},  {"S0_Menu222", 1.0f},
        {"S0_Openvideo", 0.4f},  {"S1_Stage1", 1.0f},    {"S2_Stage1_1", -1}, {"S0_Menu", 0.7f},
        {"S0_Menu", 0.7f},       {"S0_Menu222", 1.0f},   {"S2_Stage1", 1.0f}, {"S3_GameOver", -1},
        {"Quiet_Menu", -1},      {"S1_Stage1", 0.7f},    {"S0_Openvideo", 0.4f}, {"S4_StageClear", -1},
        {"S0_Menu222", 0.7f},    {"S2_Stage3_2", -1},
    };
    for (const Step& step : steps) {
        visit(step.scene);
        SCOPED_TRACE(step.scene);
        if (step.volume < 0) {
            EXPECT_EQ(music_objects(), 0);
        } else {
            ASSERT_EQ(music_objects(), 1);
            EXPECT_FLOAT_EQ(volume(), step.volume);
            EXPECT_TRUE(music()->kept_across_loads());
        }
    }
    // The keeper that lost its music to a stage holds no copy until its next frame: the menus
    // after a stage keep the fresh copy's volume and write no failure line.
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_F(MusicKeeper, the_music_comes_back_on_a_menu_with_a_keeper_and_lives_on_across_loads) {
    visit("Boot");
    visit("S2_Stage1_1");
    visit("Quiet_Menu");
    EXPECT_EQ(music_objects(), 0) << "a scene without a keeper stays silent";
    visit("S0_Menu222");
    ASSERT_EQ(music_objects(), 1);
    EXPECT_TRUE(music()->component<host::AudioSource>().playing());
    visit("Quiet_Menu");
    visit("Quiet_Menu");
    EXPECT_EQ(music_objects(), 1) << "the surviving keeper marked the new copy to survive";
    EXPECT_FLOAT_EQ(volume(), 1.0f);
}

// The host drops a rule whose owner component is gone; a dead keeper's rule would destroy the
// music a second time and fail, or worse, run on freed memory.
TEST_F(MusicKeeper, the_rule_of_a_keeper_that_is_gone_is_skipped) {
    visit("Boot");
    visit("S0_Menu");  // its keeper subscribes a rule and dies with the scene
    visit("S0_Menu222");
    const std::size_t before = failures().size();
    visit("S2_Stage1_1");
    EXPECT_EQ(music_objects(), 0);
    EXPECT_EQ(failures().size(), before) << failure_text();
}

TEST_F(MusicKeeper, a_scene_rule_never_runs_after_its_owner_is_destroyed) {
    visit("Quiet_Menu");
    host::Object& owner = host().create_object("Owner");
    auto& label = owner.add_component<host::TextLabel>();
    int calls = 0;
    host().on_scene_loaded(label, [&](const std::string&) { ++calls; });
    host().destroy(owner);
    frames(1);
    visit("Quiet_Menu");
    EXPECT_EQ(calls, 0);
}

// A keeper in a scene whose load destroys the music (the surviving keeper's rule runs before the
// new keeper's first frame) finds no music on that first frame and makes a fresh copy.
TEST_F(MusicKeeper, a_keeper_that_finds_the_music_gone_on_its_first_frame_makes_a_copy_that_survives) {
    write_scene("S2_Stage1_1", scene(1));
    visit("Boot");
    visit("S0_Menu222");
    ASSERT_FLOAT_EQ(volume(), 1.0f);
    visit("S2_Stage1_1");
    ASSERT_EQ(music_objects(), 1);
    EXPECT_FLOAT_EQ(volume(), 0.7f) << "a fresh copy plays at the template's volume";
    EXPECT_TRUE(music()->kept_across_loads());
    EXPECT_TRUE(music()->component<host::AudioSource>().playing());
    visit("Quiet_Menu");
    ASSERT_EQ(music_objects(), 1);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_TRUE(failures().empty()) << failure_text();
}

// Only a keeper's creation and first frame make music; its every-frame step only looks for it.
TEST_F(MusicKeeper, music_destroyed_within_a_scene_stays_gone_until_a_new_keeper_makes_it) {
    visit("Boot");
    visit("S1_Stage1");
    host().destroy(*music());
    frames(3);
    EXPECT_EQ(music_objects(), 0) << "the keepers already had their first frames";
    visit("Quiet_Menu");
    EXPECT_EQ(music_objects(), 0);
    visit("S0_Menu");
    ASSERT_EQ(music_objects(), 1);
    EXPECT_FLOAT_EQ(volume(), 0.7f);
    visit("Quiet_Menu");
    EXPECT_EQ(music_objects(), 1) << "the surviving keeper found the copy and marked it to survive";
    EXPECT_TRUE(failures().empty()) << failure_text();
}

// With the music gone, the rule's steps that need it pass quietly: no failure line at every
// later scene change, and no music comes back without a keeper's creation or first frame.
TEST_F(MusicKeeper, the_rule_with_its_music_gone_passes_quietly) {
    write_scene("S0_Openvideo", scene(0));
    visit("Boot");
    visit("S2_Stage1_1");
    ASSERT_EQ(music_objects(), 0);
    for (const char* name : {"S3_GameOver", "Quiet_Menu", "S0_Openvideo", "S2_Stage1", "S4_StageClear"}) {
        SCOPED_TRACE(name);
        visit(name);
        frames(2);
        EXPECT_EQ(music_objects(), 0);
    }
    EXPECT_TRUE(failures().empty()) << failure_text();
}

std::string des_scene(bool music_active) {
    return std::string(R"({"objects": [
        {"name": "Music", "active": )") + (music_active ? "true" : "false") + R"(, "components": [
            {"class": "AudioSource", "clip": "audio/bgm", "loop": true}]},
        {"name": "Toggler", "components": [{"class": "DES", "BGM": "Music"}]}]})";
}

TEST_F(MusicKeeper, the_old_toggler_makes_one_copy_and_switches_its_own_object_for_the_old_names) {
    struct Case {
        const char* scene;
        bool starts_active;
        bool ends_active;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{{"2.Stage1", true, false, "I am inside the if statement"},
                                           {"2.Stage2-2", true, false, "背景音樂關閉：2.Stage2-2"},
                                           {"0.MENU", false, true, "背景音樂開啟"},
                                           {"1.Stage", false, true, "背景音樂開啟"},
                                           {"S0_Menu", true, true, nullptr}}) {
        SCOPED_TRACE(c.scene);
        write_scene(c.scene, des_scene(c.starts_active));
        visit(c.scene);
        EXPECT_EQ(host().find("Music").active_self(), c.ends_active);
        EXPECT_EQ(host().find("Music(Clone)").active_self(), c.starts_active) << "the copy is never switched";
        if (c.line) {
            EXPECT_EQ(log_lines().back(), c.line);
        }
    }
}

}  // namespace

namespace {

// The shipped scenes: the start-up scene's keeper carries the music through the opening video
// into the menus, a stage silences it, and the menus bring it back.
class ShippedMusic : public test::GameTest {
protected:
    host::Object* music() { return host().try_find(kMusic); }
    float volume() { return music()->component<host::AudioSource>().volume; }
};

TEST_F(ShippedMusic, plays_quietly_over_the_opening_video_stops_in_a_stage_and_returns_on_the_menus) {
    load("Boot");
    frames(2);
    ASSERT_EQ(host().scene_name(), "S0_Openvideo");
    ASSERT_TRUE(music());
    EXPECT_FLOAT_EQ(volume(), 0.4f);
    EXPECT_TRUE(music()->component<host::AudioSource>().playing());
    wait_seconds(6.2);
    ASSERT_EQ(host().scene_name(), "S0_Menu222");
    EXPECT_FLOAT_EQ(volume(), 1.0f);

    for (const char* stage : {"S2_Stage1_1", "S2_Stage2_2", "S2_Stage3_1"}) {
        SCOPED_TRACE(stage);
        load(stage);
        frames(1);
        EXPECT_FALSE(music());
        for (const char* menu : {"S1_Stage1", "S0_Menu", "S0_Menu222"}) {
            load(menu);
            frames(1);
            ASSERT_TRUE(music()) << menu;
            EXPECT_TRUE(music()->component<host::AudioSource>().playing());
        }
    }
}

}  // namespace
