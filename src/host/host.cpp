#include "host/host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <random>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "host/picture_limits.h"
#include "host/player_notice.h"
#include "host/random.h"
#include "host/registry.h"
#include "host/resources.h"
#include "host/scene_shape.h"
#include "host/save.h"
#include "host/ui.h"

namespace host {

namespace {
Host* g_current = nullptr;

// A load frees the old scene's objects and the new scene's parsed file, and the picture caches
// let go of what fell out of their budgets. glibc keeps those pages, scattered between the
// blocks still in use, so over a long session resident memory climbs well above what is used;
// handing the free pages back after each load keeps it near the use.
void return_free_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Empty segments are kept: "A//B" gives "A", "", "B", and an empty path gives one empty part, so
// parts[0] exists for follow().
std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Takes the first live root with the right name and does not back up: if two roots share a name,
// only the first one's children are searched.
Object* follow(const std::vector<Object*>& roots, const std::string& path, std::string* missing) {
    const auto parts = split_path(path);
    Object* at = nullptr;
    for (Object* r : roots)
        if (!r->destroyed() && r->name() == parts[0]) {
            at = r;
            break;
        }
    if (!at) {
        if (missing) *missing = parts[0];
        return nullptr;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        at = at->child(parts[i]);
        if (!at) {
            if (missing) *missing = parts[i];
            return nullptr;
        }
    }
    return at;
}

}  // namespace

Object* detail::follow_path(const std::vector<Object*>& roots, const std::string& path, std::string* missing) {
    return follow(roots, path, missing);
}


// ----------------------------------------------------------------------------------------------
// Construction

Host::Host(HostConfig config, Backend backend)
    : config_(std::move(config)),
      backend_(backend),
      random_(std::make_unique<Random>(config_.seed ? *config_.seed : std::random_device{}())),
      resources_(std::make_unique<Resources>(config_.resources_root, config_.content_root)),
      notices_(std::make_unique<PlayerNotices>()),
      wall_clock_(config_.wall_clock) {
    g_current = this;
    log_.set_echo_to_stderr(config_.log_to_stderr);
    if (!config_.log_file.empty() && !log_.open_file(config_.log_file))
        log_.failure(FailureKind::MissingResource, "Host", "start", "cannot open log file " + config_.log_file);
    save_dir_ = config_.save_dir.empty() ? config_.data_dir : config_.save_dir;
    open_save();
}

void Host::open_save() {
    settings_ = std::make_unique<Save>(save_dir_.string(), [this](SaveProblem problem, const std::string& detail) {
        report_save_problem(problem, detail);
    });
}

void Host::switch_save(std::filesystem::path folder, std::function<void()> opened, std::string scene) {
    pending_save_switch_ = SaveSwitch{std::move(folder), std::move(opened), std::move(scene)};
}

// The old save's last transaction has ended (no Batch is open between frames); what it still
// holds pending is tried once more as it closes.
void Host::carry_out_save_switch() {
    SaveSwitch change = std::move(*pending_save_switch_);
    pending_save_switch_.reset();
    settings_->retry_pending();
    settings_.reset();
    save_dir_ = change.folder;
    save_retry_clock_ = 0;
    open_save();
    if (change.opened) guarded("Host", "switch_save", change.opened);
    if (!change.scene.empty()) load_now(change.scene);
}

void Host::switch_content(std::filesystem::path content, std::function<void()> reread, std::string scene) {
    pending_content_switch_ = ContentSwitch{std::move(content), std::move(reread), std::move(scene)};
}

// Between frames nothing holds a file of the old view: the scene that reads the new one is
// loaded after the tables kept in memory are forgotten.
void Host::carry_out_content_switch() {
    ContentSwitch change = std::move(*pending_content_switch_);
    pending_content_switch_.reset();
    resources_ = std::make_unique<Resources>(config_.resources_root, change.content);
    sprites_ = SpriteCache();
    refused_pictures_.clear();
    log_.line("content: " + (change.content.empty() ? std::string("the installed resources") : change.content.string()));
    if (change.reread) guarded("Host", "switch_content", change.reread);
    if (!change.scene.empty()) load_now(change.scene);
}

void Host::report_save_problem(SaveProblem problem, const std::string& detail) {
    switch (problem) {
    case SaveProblem::Unreadable:
        log_.failure(FailureKind::BadData, "Save", "open", detail);
        return notify_player("無法讀取存檔，這次的進度不會儲存");
    case SaveProblem::InUse:
        log_.failure(FailureKind::BadData, "Save", "open", detail);
        return notify_player("另一個遊戲視窗正在使用這個存檔，這次的進度不會儲存");
    case SaveProblem::LockUnavailable:
        log_.failure(FailureKind::BadData, "Save", "open", detail);
        return notify_player("存檔資料夾裡的 settings.lock 無法使用，這次的進度不會儲存");
    case SaveProblem::ReadOnly:
        log_.failure(FailureKind::BadData, "Save", "open", detail);
        return notify_player("存檔資料夾不能寫入：看得到原來的進度，但這次的進度不會儲存");
    case SaveProblem::BadValue:
        log_.failure(FailureKind::BadValue, "Save", "read", detail);
        return notify_player("存檔中有無法讀取的紀錄，遊戲不會覆寫它");
    case SaveProblem::Newer:
        log_.failure(FailureKind::BadData, "Save", "open", detail);
        return notify_player("存檔來自較新版本的遊戲，這個版本不會改動它：這次的進度不會儲存");
    case SaveProblem::WriteFailed:
        log_.failure(FailureKind::BadData, "Save", "write", detail);
        return notify_player("無法儲存進度");
    case SaveProblem::TableRecreated:
        log_.failure(FailureKind::BadData, "Save", "open", "a table of the save was missing and was made again, empty: " + detail);
        return notify_player("存檔中的「" + detail + "」不見了，已重新建立一份空的");
    }
}

void Host::notify_player(const std::string& text) {
    if (notices_->post(text)) log_.line("提示：" + text);
}

// The failure that made the scene unplayable is already in the log, so the notice is not.
void Host::notify_player_for_scene(const std::string& text) { notices_->post_for_scene(text); }

// Values a failed write left unsaved are written as soon as the file takes them again; once a
// second is often enough, and never blocks (the store does not wait for locks).
void Host::retry_unsaved(double dt) {
    // The clock stands still while nothing is pending and keeps its value: if it stopped at 0.6,
    // the next unsaved value is tried again after 0.4 s. It counts unscaled time, so a time scale
    // of 0 does not hold saving back.
    if (!settings_->has_pending()) return;
    save_retry_clock_ += dt;
    if (save_retry_clock_ < 1.0) return;
    save_retry_clock_ = 0;
    settings_->retry_pending();
}

Host::~Host() {
    for (auto& slot : slots_)
        if (slot)
            for (auto& c : slot->components_)
                if (c->alive_) guarded(c->class_name(), "destroyed", [&] { c->destroyed(); });
    slots_.clear();
    // The save's last transaction may still report, to notices that must outlive it.
    settings_.reset();
    if (g_current == this) g_current = nullptr;
}

// Needs a living host, since the pointer is not checked; exists() tells whether there is one.
Host& Host::current() { return *g_current; }
bool Host::exists() { return g_current != nullptr; }

// ----------------------------------------------------------------------------------------------
// Objects

Object& Host::new_object(const std::string& name) {
    std::uint32_t index;
    if (!free_slots_.empty()) {
        index = free_slots_.back();
        free_slots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        generations_.push_back(0);
    }
    auto object = std::make_unique<Object>();
    object->host_ = this;
    // The generation goes up with each use of a slot. The first object in slot 3 has id {3, 1} and
    // the next one {3, 2}, so an old {3, 1} does not reach the newcomer.
    object->id_ = {index, ++generations_[index]};
    object->name_ = name;
    // The slot holds a pointer, so an Object keeps its address when slots_ grows; the raw pointers
    // in roots_, children_ and order_ rely on that.
    slots_[index] = std::move(object);
    order_dirty_ = true;
    return *slots_[index];
}

Object& Host::create_object(const std::string& name, Object* parent) {
    Object& o = new_object(name);
    o.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o);
    // A child starts at its parent's position, a root at the origin.
    o.set_position(parent ? parent->position() : Vec3{});
    return o;
}

Object* Host::resolve(ObjectId id) const {
    if (!id.valid() || id.index >= slots_.size()) return nullptr;
    Object* o = slots_[id.index].get();
    // A destroyed object counts as gone at once, although its memory stays until the next flush.
    if (!o || o->id_.generation != id.generation || o->destroyed_) return nullptr;
    return o;
}

// Timers and scene rules keep an id and a serial instead of a pointer, so that a component which
// has gone is found missing here and not followed.
Component* Host::component_by_serial(ObjectId object, std::uint64_t serial) const {
    Object* o = resolve(object);
    if (!o) return nullptr;
    for (auto& c : o->components_)
        if (c->serial_ == serial) return c->alive_ ? c.get() : nullptr;
    return nullptr;
}

Object* Host::try_find(const std::string& path) const { return follow(roots_, path, nullptr); }

Object& Host::find(const std::string& path) const {
    std::string missing;
    if (Object* o = follow(roots_, path, &missing)) return *o;
    throw Failure(FailureKind::MissingObject, path + " (no \"" + missing + "\")");
}

Object* Host::find_by_name(const std::string& name) const {
    for (Object* o : all_objects())
        if (o->name() == name) return o;
    return nullptr;
}

std::vector<Object*> Host::all_objects() const {
    std::vector<Object*> out;
    // Pushed in reverse so that the first root, and below the first child, is popped first. Roots
    // A and B with C and D under A come out as A, C, D, B.
    std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // Skipping a destroyed object skips its whole subtree; inactive objects are still listed.
        if (o->destroyed_) continue;
        out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

void Host::destroy(Object& object) {
    if (object.destroyed_ || object.template_) return;
    // disabled() runs before anything is marked, while the object and its components still resolve
    // and count as alive.
    if (object.active_in_hierarchy()) {
        std::vector<Component*> ignored, now_off;
        object.collect_activation(false, ignored, now_off);
        activation_changed(ignored, now_off);
    }
    std::vector<Object*> stack{&object};
    // The whole subtree is marked, but only its top is queued, because free_object() goes down
    // through the children itself.
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (auto& c : o->components_) c->alive_ = false;
        for (Object* child : o->children_) stack.push_back(child);
    }
    doomed_.push_back(&object);
    if (!resolve(dragged_)) dragged_ = {};
    order_dirty_ = true;
}

void Host::keep_across_loads(Object& object) {
    // load_now() looks at kept_ on roots only, so a child has to leave its parent to survive.
    if (object.parent_) object.set_parent(nullptr);
    object.kept_ = true;
}

// Frees children before their parent. The caller must already have taken the top object out of its
// parent's list or roots_, or a dangling pointer stays there.
void Host::free_object(Object* object) {
    for (Object* child : object->children_) free_object(child);
    for (auto& c : object->components_) guarded(c->class_name(), "destroyed", [&] { c->destroyed(); });
    // Copied first, because the reset deletes the object that holds it.
    const std::uint32_t index = object->id_.index;
    slots_[index].reset();
    free_slots_.push_back(index);
}

void Host::flush_destroys() {
    if (doomed_.empty()) return;
    // Taken out of the member first: a destroyed() routine may destroy further objects, and those
    // queue up for the next flush without disturbing this loop.
    auto doomed = std::move(doomed_);
    doomed_.clear();
    // All are unlinked before any is freed. When a child was destroyed first and its parent later,
    // both are queued; unlinking the child keeps the parent's free_object() from freeing it a
    // second time.
    for (Object* o : doomed) {
        auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
    }
    for (Object* o : doomed) free_object(o);
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [this](const Timer& t) { return !component_by_serial(t.object, t.serial); }),
                  timers_.end());
    order_dirty_ = true;
}

// ----------------------------------------------------------------------------------------------
// Lifecycle calls

bool Host::guarded(const std::string& class_name, const std::string& routine, const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const Failure& f) {
        log_failure_unless_repeating(f.kind(), class_name, routine, f.text());
    } catch (const std::exception& e) {
        log_failure_unless_repeating(FailureKind::BadValue, class_name, routine, std::string("unexpected error: ") + e.what());
    }
    return false;
}

// A failure met again in every frame (a routine that reads a missing table each frame) is
// written when it first happens, not sixty times a second; once it has stopped for a frame, it
// is written again the next time.
void Host::log_failure_unless_repeating(FailureKind kind, const std::string& class_name, const std::string& routine,
                                  const std::string& what) {
    if (!in_frame_) return log_.failure(kind, class_name, routine, what);  // automation's own calls
    // The text is part of the key, so a routine that now misses something else counts as a new
    // failure.
    std::string key = class_name + "." + routine + ": " + what;
    const bool repeated = failures_last_frame_.count(key) > 0;
    // Noted even when it is not written, which keeps a long run silent: failing in frames 1 to 3
    // and again in 5 gives lines in 1 and 5.
    failures_this_frame_.insert(std::move(key));
    if (!repeated) log_.failure(kind, class_name, routine, what);
}

bool Host::call_routine(Component* component, const std::string& class_name, const std::string& routine) {
    const ClassInfo* info = Registry::instance().find(class_name);
    // With an unknown class the iterator is only a placeholder; the test of info comes first
    // below, so it is never compared.
    auto it = info ? info->routines.find(routine) : decltype(info->routines.end()){};
    if (!info || it == info->routines.end()) {
        log_.failure(FailureKind::MissingRoutine, class_name, routine, "no routine " + class_name + "." + routine);
        return false;
    }
    return guarded(class_name, routine, [&] { it->second(component); });
}

void Host::wake(Component& c) {
    if (!c.alive_) return;
    first_frames_due_ = true;
    if (!c.created_) {
        c.created_ = true;
        guarded(c.class_name(), "created", [&] { c.created(); });
    }
    if (c.alive_) guarded(c.class_name(), "enabled", [&] { c.enabled(); });
}

void Host::activation_changed(std::vector<Component*>& now_on, std::vector<Component*>& now_off) {
    // Components going off are told before others come on, and one that never had created() gets
    // no disabled().
    for (Component* c : now_off)
        if (c->alive_ && c->created_) guarded(c->class_name(), "disabled", [&] { c->disabled(); });
    for (Component* c : now_on) wake(*c);
}

void Host::rebuild_order() {
    order_.clear();
    for (Object* o : all_objects())
        for (auto& c : o->components_)
            if (c->alive_) order_.push_back(c.get());
    std::stable_sort(order_.begin(), order_.end(),
                     [](const Component* a, const Component* b) { return a->class_info_->slot < b->class_info_->slot; });
    every_frame_order_.clear();
    for (Component* c : order_)
        if (c->class_info_->runs_every_frame) every_frame_order_.push_back(c);
    order_dirty_ = false;
}

// A component waits for its first frame from the moment it is woken (created, or enabled again
// before that first frame came) until a frame finds its object active: with none waiting, the
// walk over every component is skipped until the next wake.
void Host::run_first_frames() {
    if (!first_frames_due_) return;
    first_frames_due_ = false;
    static const std::string kFirstFrame = "first_frame";
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Component* c = order_[i];
        if (!c->alive_ || !c->created_ || c->started_) continue;
        if (!c->object_->active_in_hierarchy()) {
            first_frames_due_ = true;
            continue;
        }
        c->started_ = true;
        guarded(c->class_name(), kFirstFrame, [&] { c->first_frame(); });
    }
}

// Every component waiting for its first frame has it before input reaches the scene, whether
// the scene was just loaded or an earlier press showed a panel: a press is never judged against
// a question that is not drawn yet.
void Host::ready_for_input() {
    if (order_dirty_) rebuild_order();
    run_first_frames();
}

void Host::deliver(const PointerEvent& event) {
    ready_for_input();
    dispatch(event);
}

void Host::deliver_key(const std::string& key) {
    ready_for_input();
    dispatch_key(key);
}

void Host::run_every_frames() {
    static const std::string kEveryFrame = "every_frame";
    for (std::size_t i = 0; i < every_frame_order_.size(); ++i) {
        Component* c = every_frame_order_[i];
        if (!c->alive_ || !c->started_ || !c->object_->active_in_hierarchy()) continue;
        guarded(c->class_name(), kEveryFrame, [&] { c->every_frame(); });
    }
}

std::int64_t Host::wall_seconds() const {
    if (!wall_clock_) {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
    return *wall_clock_ + static_cast<std::int64_t>(std::floor(unscaled_time_ - wall_clock_since_));
}

void Host::set_wall_clock(std::int64_t seconds) {
    wall_clock_ = seconds;
    wall_clock_since_ = unscaled_time_;
}

void Host::start_repeating(const Component& component, const std::string& routine) {
    timers_.push_back({component.object_->id_, component.serial_, routine, 0.0});
}

void Host::run_timers(double scaled_dt) {
    // Goes by index because a routine may call start_repeating(), and the push_back could move the
    // timers and break an iterator or reference.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Component* c = component_by_serial(timers_[i].object, timers_[i].serial);
        // A repeating timer runs while its component lives, its object active or not.
        if (!c) continue;
        timers_[i].elapsed += scaled_dt;
        // The small tolerance keeps sixty steps of 1/60 s from falling just short of a second.
        while (timers_[i].elapsed >= 1.0 - 1e-9) {
            // Subtracts instead of resetting, so the remainder carries over: 2.5 s of elapsed time
            // makes two calls and leaves 0.5.
            timers_[i].elapsed -= 1.0;
            call_routine(c, c->class_name(), timers_[i].routine);
            // The routine may have destroyed its own component, which must then get no further
            // calls from this backlog.
            if (!component_by_serial(timers_[i].object, timers_[i].serial)) break;
        }
    }
}

void Host::frame(double dt) {
    if (pending_save_switch_) carry_out_save_switch();
    if (pending_content_switch_) carry_out_content_switch();
    in_frame_ = true;
    frame_dt_ = dt;
    unscaled_time_ += dt;
    notices_->advance(dt);
    retry_unsaved(dt);
    const Save::Batch one_transaction(*settings_);
    for (const auto& task : frame_tasks_) guarded("Host", "frame task", [&] { task(dt); });
    auto events = std::move(pointer_queue_);
    pointer_queue_.clear();
    for (const auto& e : events) deliver(e);
    auto keys = std::move(key_queue_);
    key_queue_.clear();
    for (const auto& key : keys) deliver_key(key);
    auto texts = std::move(text_queue_);
    text_queue_.clear();
    for (const auto& text : texts) deliver_text(text);
    if (hover_) {
        const Object* over = hit_test(hover_->x, hover_->y);
        while (over && !over->find_component<Button>()) over = over->parent();
        hovered_ = over ? over->id() : ObjectId{};
    }
    if (order_dirty_) rebuild_order();
    run_first_frames();
    run_every_frames();
    run_timers(dt * clock_.scale());
    flush_destroys();
    in_frame_ = false;
    failures_last_frame_ = std::move(failures_this_frame_);
    failures_this_frame_.clear();
    ++frame_count_;
    hand_labels_ahead();
    if (pending_load_) {
        std::string name = *pending_load_;
        pending_load_.reset();
        load_now(name);
    }
}

// ----------------------------------------------------------------------------------------------
// Scenes

void Host::request_load(const std::string& scene_name) { pending_load_ = scene_name; }

bool Host::scene_exists(const std::string& scene_name) const {
    // A Failure from the look-up counts as no scene, so callers get a plain yes or no.
    try {
        return resources_->exists("scenes/" + scene_name, ".json");
    } catch (const Failure&) {
        return false;
    }
}

void Host::on_scene_loaded(const Component& owner, std::function<void(const std::string&)> rule) {
    scene_rules_.push_back({owner.object_->id_, owner.serial_, std::move(rule)});
}

namespace {
// The clips named by the scene's video players, wherever they sit in it.
void find_clips(const JsonTree::Ref& value, std::vector<std::string>& clips) {
    if (value.is_object())
        if (const auto type = value.find("class"); type && type.is_string() && type.as_string() == "VideoPlayer")
            if (const auto clip = value.find("clip"); clip && clip.is_string()) clips.emplace_back(clip.as_string());
    for (const JsonTree::Ref& inner : value) find_clips(inner, clips);
}

// The labels of an object and those below it by path, at the size and colour they are drawn
// in, with the box's width they wrap at.
template <class Style>
void read_label_styles(const JsonTree::Ref& object, const std::string& parent, std::map<std::string, Style>& styles) {
    if (!object.is_object()) return;
    const auto name = object.find("name");
    if (!name || !name.is_string()) return;
    const std::string path = parent.empty() ? std::string(name.as_string()) : parent + "/" + std::string(name.as_string());
    Rect box;
    if (const auto size = object.find("size"); size && size.is_array() && size.size() == 2) {
        auto it = size.begin();
        box.w = (*it).is_number() ? float((*it).as_number()) : 0;
        ++it;
        box.h = (*it).is_number() ? float((*it).as_number()) : 0;
    }
    if (const auto components = object.find("components"); components && components.is_array())
        for (const JsonTree::Ref& c : components) {
            const auto type = c.find("class");
            if (!type || !type.is_string() || type.as_string() != "TextLabel") continue;
            const auto text = c.find("text"), size = c.find("size"), colour = c.find("colour"), min_size = c.find("min_size");
            TextLabel defaults;
            Style style;
            style.colour = defaults.colour;
            if (colour && colour.is_string() && !Colour::parse(std::string(colour.as_string()), &style.colour)) continue;
            style.text = text && text.is_string() ? std::string(text.as_string()) : std::string();
            style.box = box;
            style.size = size && size.is_number() ? float(size.as_number()) : defaults.size;
            style.shrinks = min_size && min_size.is_number() && min_size.as_number() > 0;
            styles.emplace(path, std::move(style));
            break;
        }
    if (const auto children = object.find("children"); children && children.is_array())
        for (const JsonTree::Ref& child : children) read_label_styles(child, path, styles);
}
}  // namespace

void Host::prepare_scene(const std::string& scene_name) {
    if ((!backend_.video && !backend_.texts) || !scene_exists(scene_name)) return;
    std::vector<std::string> clips;
    try {
        const JsonTree scene = JsonTree::parse(resources_->read("scenes/" + scene_name, ".json"));
        if (backend_.video) {
            find_clips(scene.root(), clips);
            for (const std::string& clip : clips) backend_.video->prepare(resources_->locate(clip, ".mp4").string());
        }
        if (!backend_.texts) return;
        if (styles_scene_ != scene_name) {
            label_styles_.clear();
            if (const auto objects = scene.root().find("objects"); objects && objects.is_array())
                for (const JsonTree::Ref& object : objects) read_label_styles(object, "", label_styles_);
            styles_scene_ = scene_name;
        }
        scene_ahead_ = scene_name;
        labels_ahead_.clear();
        // A label that shrinks to fit is left to its frame.
        for (const auto& [path, label] : label_styles_)
            if (!label.text.empty() && !label.shrinks) labels_ahead_.push_back(label);
    } catch (const std::exception&) {
        // The load itself reports what is wrong with the scene, if it ever comes.
    }
}

namespace {
// The pictures the load will decode: those of the images on an object that is active, under
// parents that are all active (an image is created when its object first is; templates never).
void find_pictures(const JsonTree::Ref& object, std::set<std::string>& pictures) {
    if (!object.is_object()) return;
    if (const auto active = object.find("active"); active && active.is_bool() && !active.as_bool()) return;
    if (const auto components = object.find("components"); components && components.is_array())
        for (const JsonTree::Ref& c : components)
            if (const auto type = c.find("class"); type && type.is_string() && type.as_string() == "Image")
                if (const auto path = c.find("sprite_path"); path && path.is_string() && !path.as_string().empty())
                    pictures.emplace(path.as_string());
    if (const auto children = object.find("children"); children && children.is_array())
        for (const JsonTree::Ref& child : children) find_pictures(child, pictures);
}
}  // namespace

// The whole file is checked before the current scene is touched: a scene that cannot be built
// leaves the one on screen running.
JsonTree Host::read_checked_scene(const std::string& scene_name) const {
    const std::string source = "scenes/" + scene_name + ".json";
    JsonTree scene = JsonTree::parse(resources_->read("scenes/" + scene_name, ".json"), source);
    check_scene_shape(scene, source);
    return scene;
}

void Host::prepare_pictures(const std::string& scene_name, ImageDecoder& decoder) {
    if (!scene_exists(scene_name)) return;
    std::set<std::string> pictures;
    try {
        JsonTree scene = read_checked_scene(scene_name);
        if (const auto objects = scene.root().find("objects"); objects && objects.is_array())
            for (const JsonTree::Ref& object : objects) find_pictures(object, pictures);
        prepared_scene_ = std::make_unique<JsonTree>(std::move(scene));
        prepared_scene_name_ = scene_name;
    } catch (const std::exception&) {
        return;  // the load reports what is wrong with the scene
    }
    for (const std::string& path : pictures) {
        if (sprites_.find(path) || prepared_pictures_.count(path)) continue;
        try {
            const std::optional<std::filesystem::path> file = resources_->locate_if_present(path, ".png");
            PictureRefusal refusal;
            if (auto texture = file ? decode_picture(*file, decoder, &refusal) : nullptr)
                prepared_pictures_.emplace(path, std::move(texture));
        } catch (const std::exception&) {
            // A refused path is the load's to report.
        }
    }
}

bool Host::prepare_label(const std::string& scene_name, const std::string& path, const std::string& text) {
    if (!backend_.texts || scene_name != scene_ahead_ || text.empty()) return false;
    const auto style = label_styles_.find(path);
    if (style == label_styles_.end() || style->second.shrinks) return false;
    LabelAhead label = style->second;
    label.text = text;
    labels_ahead_.push_back(std::move(label));
    return true;
}

void Host::hand_labels_ahead() {
    for (int n = 0; n < kLabelsAheadPerFrame && !labels_ahead_.empty(); ++n) {
        const LabelAhead& label = labels_ahead_.front();
        backend_.texts->prepare_text(label.text, label.box, label.size, label.colour);
        labels_ahead_.pop_front();
    }
}

bool Host::load_now(const std::string& scene_name) {
    // This load is the latest request: one queued earlier in the frame (a press) must not
    // replace the scene loaded now.
    pending_load_.reset();
    JsonTree scene;
    const bool ok = guarded("Host", "load_scene", [&] {
        if (prepared_scene_ && prepared_scene_name_ == scene_name) {
            scene = std::move(*prepared_scene_);
            prepared_scene_.reset();
            return;
        }
        if (!scene_exists(scene_name))
            throw Failure(FailureKind::MissingScene, "no scene file for \"" + scene_name + "\"");
        scene = read_checked_scene(scene_name);
    });
    if (!ok) return false;

    notices_->scene_ended();
    // The scene prepared has come, or another did: what it still had to prepare is drawn by its
    // own frames now, or never needed.
    scene_ahead_.clear();
    labels_ahead_.clear();
    dragged_ = {};
    pressed_ = {};
    for (Object* root : std::vector<Object*>(roots_))
        if (!root->kept_) destroy(*root);
    flush_destroys();
    clock_.release_all();
    scene_name_ = scene_name;
    build_scene(scene, scene_name);
    scene = JsonTree();  // the parsed file goes before the free pages are handed back

    std::vector<SceneRule> rules = scene_rules_;
    for (const SceneRule& r : rules)
        if (component_by_serial(r.object, r.serial))
            guarded("Host", "scene_loaded", [&] { r.rule(scene_name); });
    scene_rules_.erase(std::remove_if(scene_rules_.begin(), scene_rules_.end(),
                                      [this](const SceneRule& r) { return !component_by_serial(r.object, r.serial); }),
                       scene_rules_.end());
    prepared_pictures_.clear();
    prepared_scene_.reset();
    sprites_.let_go_past_spare();
    return_free_heap();
    return true;
}

std::shared_ptr<Sprite> Host::load_sprite(const std::string& resource_path) {
    if (auto kept = sprites_.find(resource_path)) return kept;
    if (refused_pictures_.count(resource_path)) return nullptr;
    // A refused path throws; a picture that is not there is no sprite, and the image shows none.
    const std::optional<std::filesystem::path> file = resources_->locate_if_present(resource_path, ".png");
    if (!file || !backend_.images) return nullptr;
    PictureRefusal refusal;
    std::shared_ptr<Texture> texture;
    if (auto prepared = prepared_pictures_.find(resource_path); prepared != prepared_pictures_.end()) {
        texture = std::move(prepared->second);
        prepared_pictures_.erase(prepared);
    } else {
        texture = decode_picture(*file, *backend_.images, &refusal);
    }
    if (!texture) {
        refuse_picture_once(resource_path, refusal);
        return nullptr;
    }
    auto sprite = Sprite::whole(std::move(texture));
    sprite->resource_path = resource_path;
    sprites_.keep(resource_path, sprite);
    return sprite;
}

// The header is judged before the file is read whole, and the file before a decoder sees it.
std::shared_ptr<Texture> Host::decode_picture(const std::filesystem::path& file, ImageDecoder& decoder,
                                              PictureRefusal* refusal) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    std::string header(PictureLimits::kHeaderBytes, '\0');
    in.read(header.data(), std::streamsize(header.size()));
    header.resize(std::size_t(in.gcount()));
    if (ec || !in) {
        *refusal = {"it cannot be read", "檔案無法讀取"};
        return nullptr;
    }
    if (auto refused = refuse_picture(bytes, header)) {
        *refusal = *refused;
        return nullptr;
    }
    std::ostringstream rest;
    rest << in.rdbuf();
    std::string problem;
    auto texture = decoder.decode(header + rest.str(), &problem);
    if (!texture) *refusal = {"it does not decode (" + problem + ")", "檔案損壞，無法解碼"};
    return texture;
}

// Once per picture and run: one failure line naming the file, and one notice on screen.
void Host::refuse_picture_once(const std::string& resource_path, const PictureRefusal& refusal) {
    refused_pictures_.insert(resource_path);
    const std::string file = resource_path + ".png";
    log_.failure(FailureKind::BadData, "Host", "load_sprite", file + " is not shown: " + refusal.english);
    notify_player("圖片 " + file + " 無法顯示：" + refusal.chinese);
}

}  // namespace host
