// host/host.h — the engine: objects, scenes, the frame, time, input and services.
//
// One Host exists per application run; Host::current() reaches it from anywhere. Game code
// uses the short calls of the facades (api.h lists them: clock.h, scenes.h, settings.h, ...)
// instead, which need no Host definition, so that a change here rebuilds only the code that makes or drives a Host.
// Tests make a fresh Host per case, which, together with Registry::reset_statics(), is a fresh
// application run in-process.
//
// Scenes. A scene is resources/scenes/NAME.json (scene_format.md beside this file). Loading
// replaces the current scene: every object not kept across loads is destroyed, the new objects
// are built, every active object's components get created() and enabled() in file order, the
// scene-loaded notification fires with the scene's name, the time scale is set back to 1, and
// the first frames come with the next frame. A load requested during a frame happens after
// that frame (the last request wins). A name with no scene file writes a failure line and
// loads nothing.
//
// The frame, in this order: queued pointer input is dispatched; first_frame() for components
// that have not had it; every_frame() in execution order (registry slot, then hierarchy order);
// due repeating-timer calls; destroys; a pending scene load. No input reaches a scene while a
// component in it waits for its first frame: those first frames run just before the input, in a
// frame or (pointer_now, key_now) between frames.
//
// Time. frame(dt) advances unscaled time by dt; repeating timers see dt times the global time
// scale and keep their remainder, so they never drift. Headless runs step 1/60 s.
//
// Failures. guarded() runs a call, catches Failure, writes one failure line naming the class,
// the routine and what was missing, and returns false. The same failure met again in the very
// next frame is not written again until it has stopped for a frame. Every lifecycle call,
// bound control call and timer call goes through it.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/component.h"
#include "host/game_clock.h"
#include "host/log.h"
#include "host/object.h"
#include "host/sprite_cache.h"
#include "host/value.h"

namespace host {

// Each service has its own header, included by the code that uses it, so that a change to one
// rebuilds only its users: canvas.h, player_notice.h, random.h, resources.h, save.h.
class Canvas;
struct PictureRefusal;
class DragItem;
class JsonTree;
class PlayerNotices;
class Random;
class Resources;
class Save;
enum class SaveProblem;

namespace detail {
// Follows a hierarchy path from a set of roots; on a miss, *missing names the segment not found.
Object* follow_path(const std::vector<Object*>& roots, const std::string& path, std::string* missing);
}  // namespace detail

struct HostConfig {
    std::filesystem::path resources_root;
    std::filesystem::path content_root;  // empty: no content folder over the resources
    std::filesystem::path data_dir;
    // The folder of the save itself, when it is not data_dir (a computer shared by several
    // players keeps one folder each): empty is data_dir.
    std::filesystem::path save_dir;
    std::optional<std::uint64_t> seed;
    std::string log_file;
    bool log_to_stderr = false;
    // The calendar's time at the start of the run (seconds since 1970, UTC); none: the
    // computer's clock. Tests and automation set it so that days pass without waiting.
    std::optional<std::int64_t> wall_clock;
    // False when no one watches the screen (a headless run): what greets a person at the
    // screen, and would only hold up a script, is left out.
    bool watched = true;
};

class Host {
public:
    Host(HostConfig config, Backend backend);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host& current();
    static bool exists();

    // --- objects ---------------------------------------------------------------------------
    Object& create_object(const std::string& name, Object* parent = nullptr);
    Object* resolve(ObjectId id) const;  // nullptr when gone
    Object* try_find(const std::string& path) const;
    // Throws Failure{MissingObject} naming the path and the segment that was not found.
    Object& find(const std::string& path) const;
    Object* find_by_name(const std::string& name) const;  // first in hierarchy order
    const std::vector<Object*>& roots() const { return roots_; }
    // A deep copy of a template (or any object), named after it plus "(Clone)", as a root.
    Object& instantiate(const Object& original);
    void destroy(Object& object);
    // Marks a root (or makes the object a root) to survive scene loads.
    void keep_across_loads(Object& object);
    // All objects of the loaded scenes, depth first (templates excluded).
    std::vector<Object*> all_objects() const;

    // --- scenes ----------------------------------------------------------------------------
    void request_load(const std::string& scene_name);
    bool load_now(const std::string& scene_name);
    bool scene_exists(const std::string& scene_name) const;
    // A scene that may well come next (the game-over screen, once a stage has been missed in):
    // the clips its video players play start opening now (VideoDecoder::prepare), so that the
    // frame that loads it does not wait for them, and its fixed labels go to the display's
    // TextPreparer, kLabelsAheadPerFrame a frame, so that no frame renders them all. A scene
    // that cannot be read prepares nothing. The next load ends what is still to go.
    void prepare_scene(const std::string& scene_name);
    // The scene read and checked, and the pictures its images name decoded with `decoder`, now,
    // and kept for the scene's next load, which takes them instead of doing it again (a scene
    // that does not read, or a picture that does not decode, is left to the load, which tells of
    // it). The start-up calls it on a thread of its own while the screen opens, before anything
    // else uses the host.
    void prepare_pictures(const std::string& scene_name, ImageDecoder& decoder);
    void forget_prepared_pictures() { prepared_pictures_.clear(); }
    // A text the label at `path` of the scene prepared will show (one the scene fills in), in
    // that label's size and colour and its box's width, queued with the fixed labels. False,
    // and nothing queued, while that scene is not the one prepared since the last load, or when
    // it has no such label or the label shrinks to fit (its frame chooses the size).
    bool prepare_label(const std::string& scene_name, const std::string& path, const std::string& text);
    static constexpr int kLabelsAheadPerFrame = 2;
    const std::string& scene_name() const { return scene_name_; }
    const std::optional<std::string>& pending_load() const { return pending_load_; }
    // The rule runs after every scene load while its owner component lives.
    void on_scene_loaded(const Component& owner, std::function<void(const std::string&)> rule);

    // --- the frame -------------------------------------------------------------------------
    void frame(double dt);
    std::uint64_t frame_count() const { return frame_count_; }
    double unscaled_time() const { return unscaled_time_; }
    double frame_dt() const { return frame_dt_; }  // unscaled length of the current frame
    static constexpr double kHeadlessStep = 1.0 / 60.0;

    // --- time ------------------------------------------------------------------------------
    float time_scale() const { return clock_.scale(); }
    GameClock& game_clock() { return clock_; }
    // Calls the named routine of the component every second of scaled time, the first call one
    // second from now, for as long as the component lives.
    void start_repeating(const Component& component, const std::string& routine);
    // The calendar's time, seconds since 1970 (UTC). A set clock advances with the frames'
    // unscaled time from the moment it was set; an unset one is the computer's.
    std::int64_t wall_seconds() const;
    void set_wall_clock(std::int64_t seconds);

    // --- input -----------------------------------------------------------------------------
    // Canvas coordinates. Queued events are dispatched at the start of the next frame; the
    // *_now forms dispatch at once (automation, tests).
    enum class PointerPhase { Down, Move, Up };
    void queue_pointer(PointerPhase phase, float x, float y);
    void pointer_now(PointerPhase phase, float x, float y);
    Object* hit_test(float x, float y, const Object* ignore = nullptr) const;
    const DragItem* dragging() const;
    Vec2 pointer() const { return pointer_; }
    // A tap on an item of the drag-and-drop kit picks it up; the next tap on a cell places it
    // there as a drop would (a tap on the item again, or anywhere else, puts it down).
    const DragItem* selected() const;
    // Where the pointer rests while no button is down (a mouse over the window).
    void hover_at(float x, float y);
    const Object* hovered() const { return resolve(hovered_); }
    // The object that took the press still held (nullptr once it is released).
    const Object* pressed_object() const { return resolve(pressed_); }

    // --- keys and focus (host_keys.cpp) ----------------------------------------------------
    // Keys by name: "0".."9", "A".."Z", "Left", "Right", "Up", "Down", "Tab", "ShiftTab",
    // "Enter", "Space", "Backspace", "Escape", "PageUp", "PageDown", and a mouse wheel's steps as
    // "WheelUp" / "WheelDown". Queued keys are handled after the frame's pointer input; the
    // *_now form at once. A key goes, in this order: Tab / ShiftTab move the focus through what
    // can be pressed now (buttons, kit items and cells whose centre takes a press); Enter and
    // Space tap the focused object; the first pressable KeyShortcut (keys.h) that names the key
    // taps its object; anything else goes to the unhandled-key handler. The ring shows only
    // from a Tab on: a press of the pointer hides it (the focus stays where it was for the next
    // Tab), and clear_focus() takes it back to the start of the ring.
    void queue_key(const std::string& key);
    void key_now(const std::string& key);
    void on_unhandled_key(std::function<void(const std::string&)> handler) { unhandled_key_ = std::move(handler); }
    const Object* focused() const { return resolve(focused_); }
    bool focus_shown() const { return focus_shown_; }
    void clear_focus();
    // True when a tap at the object's centre reaches it (nothing covers it).
    bool pressable(const Object& object) const;
    // Typed text (text_field.h): the platform's committed text goes to the TextField that
    // takes the keyboard, queued like keys, handled after them.
    void queue_text(const std::string& utf8);
    void text_now(const std::string& utf8);
    void start_typing(const Object& field) { typing_ = field.id(); }
    const Object* typing() const;

    // --- sound mix (audio.cpp) -------------------------------------------------------------
    // Every audio source plays at its own volume times its channel's: looping clips are music,
    // the others effects. A new mix reaches the voices already playing.
    struct SoundMix {
        float music = 1.0f;
        float effects = 1.0f;
    };
    const SoundMix& sound_mix() const { return sound_mix_; }
    void set_sound_mix(SoundMix mix);

    // --- the screen ------------------------------------------------------------------------
    // What the game asks of the window; the display follows it on its next pump.
    bool fullscreen_wanted() const { return fullscreen_wanted_; }
    void set_fullscreen_wanted(bool on) { fullscreen_wanted_ = on; }
    // The window's own full-screen key: turns the wish over, then hands the new wish to the
    // rule the game gave (which keeps it with the player's settings).
    void toggle_fullscreen_by_player();
    void on_fullscreen_toggled(std::function<void(bool)> rule) { fullscreen_toggled_ = std::move(rule); }
    // Whether a window taller than wide may turn the canvas to lie along its long side.
    bool portrait_turn_wanted() const { return portrait_turn_wanted_; }
    void set_portrait_turn_wanted(bool on) { portrait_turn_wanted_ = on; }

    // --- calls -----------------------------------------------------------------------------
    bool guarded(const std::string& class_name, const std::string& routine, const std::function<void()>& call);
    // A routine by name on a component (or a class routine with component == nullptr).
    bool call_routine(Component* component, const std::string& class_name, const std::string& routine);

    // --- services --------------------------------------------------------------------------
    Log& log() { return log_; }
    Random& random() { return *random_; }
    // The save (save.h): every frame and every input handed on is one Batch of it.
    Save& settings() { return *settings_; }
    const std::filesystem::path& save_dir() const { return save_dir_; }
    // Closes the save and opens the one in `folder` at the start of the next frame, outside
    // every Batch, then runs `opened` (which puts whatever the game keeps of the save in memory
    // back to the new one's) and loads `scene`.
    void switch_save(std::filesystem::path folder, std::function<void()> opened, std::string scene);
    // Lays another content folder over the resources (empty: none) at the start of the next
    // frame, as switch_save does for the save: the pictures kept so far are let go, `reread`
    // puts back what the game holds in memory of the files, and `scene` loads.
    void switch_content(std::filesystem::path content, std::function<void()> reread, std::string scene);
    // The content folder the run was started with (empty: none).
    const std::filesystem::path& content_at_start() const { return config_.content_root; }
    // Work that runs at the start of every frame, inside its Batch, for as long as the run
    // lasts: a service the game keeps beside the scenes (a background upload's answers).
    void every_frame_task(std::function<void(double dt)> task) { frame_tasks_.push_back(std::move(task)); }
    // Shows a failure the player feels on screen, once per run (player_notice.h), and logs it.
    void notify_player(const std::string& text);
    // The same for a failure that leaves this scene unplayable: shown until the next load.
    void notify_player_for_scene(const std::string& text);
    const PlayerNotices& notices() const { return *notices_; }
    const Resources& resources() const { return *resources_; }
    const std::filesystem::path& data_dir() const { return config_.data_dir; }
    bool watched() const { return config_.watched; }
    const Backend& backend() const { return backend_; }
    // The screen's parts arrive once it is open: the host may be made before, with none.
    void use_backend(Backend backend) { backend_ = backend; }
    // A sprite by resource path (".png"), cached within a budget (sprite_cache.h); nullptr when
    // there is no picture there. Throws Failure{RefusedPath} only for a path that is refused.
    std::shared_ptr<Sprite> load_sprite(const std::string& resource_path);
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // --- drawing ---------------------------------------------------------------------------
    void draw(Canvas& canvas) const;

    // Internal, for Object: activity changes and hierarchy edits.
    void activation_changed(std::vector<Component*>& now_on, std::vector<Component*>& now_off);
    void hierarchy_changed() { order_dirty_ = true; }
    std::uint64_t next_serial() { return ++serial_counter_; }
    Component* component_by_serial(ObjectId object, std::uint64_t serial) const;

private:
    struct Timer {
        ObjectId object;
        std::uint64_t serial;
        std::string routine;
        double elapsed = 0;
    };
    struct SceneRule {
        ObjectId object;
        std::uint64_t serial;
        std::function<void(const std::string&)> rule;
    };
    struct PointerEvent {
        PointerPhase phase;
        float x, y;
    };
    class SceneBuilder;
    friend class SceneBuilder;
    friend class Object;

    Object& new_object(const std::string& name);
    JsonTree read_checked_scene(const std::string& scene_name) const;  // throws what the file is
    void build_scene(const JsonTree& scene, const std::string& scene_name);
    void wake(Component& component);
    void run_first_frames();
    std::shared_ptr<Texture> decode_picture(const std::filesystem::path& file, ImageDecoder& decoder, PictureRefusal* refusal);
    void refuse_picture_once(const std::string& resource_path, const PictureRefusal& refusal);
    void ready_for_input();
    void deliver(const PointerEvent& event);
    void deliver_key(const std::string& key);
    void run_every_frames();
    void run_timers(double scaled_dt);
    void flush_destroys();
    void rebuild_order();
    void free_object(Object* object);
    void draw_subtree(const Object& object, Canvas& canvas, Vec3 offset) const;
    void dispatch(const PointerEvent& event);
    void dispatch_key(const std::string& key);
    bool typed_key(const std::string& key);
    void deliver_text(const std::string& utf8);
    void move_focus(int step);
    void tap(const Object& object);
    bool take_tap_placement(Object* hit);
    void draw_rings(Canvas& canvas) const;
    void report_save_problem(SaveProblem problem, const std::string& detail);
    void open_save();
    void carry_out_save_switch();
    void carry_out_content_switch();
    void retry_unsaved(double dt);
    void log_failure_unless_repeating(FailureKind kind, const std::string& class_name, const std::string& routine,
                                const std::string& what);

    HostConfig config_;
    Backend backend_;
    Log log_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Save> settings_;
    std::filesystem::path save_dir_;
    struct SaveSwitch {
        std::filesystem::path folder;
        std::function<void()> opened;
        std::string scene;
    };
    std::optional<SaveSwitch> pending_save_switch_;
    struct ContentSwitch {
        std::filesystem::path content;
        std::function<void()> reread;
        std::string scene;
    };
    std::optional<ContentSwitch> pending_content_switch_;
    std::vector<std::function<void(double)>> frame_tasks_;
    std::unique_ptr<PlayerNotices> notices_;
    double save_retry_clock_ = 0;

    std::vector<std::unique_ptr<Object>> slots_;
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> free_slots_;
    std::vector<Object*> roots_;
    // The hit test's walk: an object still to test and where its parent's world position is.
    struct HitStep {
        static constexpr std::size_t kRoot = static_cast<std::size_t>(-1);
        Object* object;
        std::size_t parent;
    };
    mutable std::vector<HitStep> hit_stack_;
    mutable std::vector<Vec3> hit_worlds_;
    std::vector<Object*> doomed_;
    std::map<std::string, Object*> templates_;       // "scene/name" -> template object
    std::map<const Object*, Value> template_source_;  // how to rebuild each template
    std::vector<Component*> order_;
    std::vector<Component*> every_frame_order_;  // order_ less the classes that leave every_frame() empty
    bool order_dirty_ = true;
    bool first_frames_due_ = false;  // a component woken since the last pass may wait for its first frame
    std::vector<Timer> timers_;
    std::vector<SceneRule> scene_rules_;
    std::vector<PointerEvent> pointer_queue_;
    std::vector<std::string> key_queue_;
    std::vector<std::string> text_queue_;
    ObjectId typing_;
    std::function<void(const std::string&)> unhandled_key_;
    SpriteCache sprites_;
    std::set<std::string> refused_pictures_;  // resource paths of pictures told once and not tried again
    std::map<std::string, std::shared_ptr<Texture>> prepared_pictures_;  // by resource path, for the next load
    std::string prepared_scene_name_;
    std::unique_ptr<JsonTree> prepared_scene_;  // read and checked, for the next load of that name

    std::string scene_name_;
    std::optional<std::string> pending_load_;
    // Labels of the scene prepared, in the order they go to the display.
    struct LabelAhead {
        std::string text;
        Rect box;
        float size = 0;
        Colour colour;
        bool shrinks = false;  // min_size set: not prepared
    };
    void hand_labels_ahead();
    std::string scene_ahead_;  // prepared since the last load
    std::deque<LabelAhead> labels_ahead_;
    // The labels of the last scene prepared, by object path, as its file has them (read once).
    std::string styles_scene_;
    std::map<std::string, LabelAhead> label_styles_;
    std::uint64_t frame_count_ = 0;
    double unscaled_time_ = 0;
    std::optional<std::int64_t> wall_clock_;  // set: the calendar's time at wall_clock_since_
    double wall_clock_since_ = 0;
    double frame_dt_ = 0;
    GameClock clock_;
    std::uint64_t serial_counter_ = 0;
    bool quit_requested_ = false;
    bool in_frame_ = false;
    std::set<std::string> failures_this_frame_, failures_last_frame_;

    // pointer state
    Vec2 pointer_;
    ObjectId pressed_;   // the object that took the last press
    ObjectId dragged_;   // the item being dragged
    Vec2 drag_offset_;
    Vec2 press_at_;       // where the last press went down
    bool drag_moved_ = false;
    ObjectId selected_;   // the item a tap picked up
    ObjectId focused_;
    bool focus_shown_ = false;
    ObjectId hovered_;
    std::optional<Vec2> hover_;
    SoundMix sound_mix_;
    bool fullscreen_wanted_ = false;
    std::function<void(bool)> fullscreen_toggled_;
    bool portrait_turn_wanted_ = true;
};

}  // namespace host
