// Every text of every scene file against what is drawn behind it: WCAG AA, 4.5:1, or 3:1 for
// large text. The background at a label's centre is every plain picture drawn before it that
// covers that point and shows together with it (an inactive object counts only when it is the
// label itself or one of its ancestors), blended in drawing order over white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/geometry.h"
#include "host/value.h"
#include "support/game_fixture.h"

namespace {

// Works on the scene files as parsed JSON, without starting the game. walk flattens each object
// tree into one list in drawing order and keeps the ancestors of each entry; for every label the
// test then goes through that list up to the label itself, blends a background colour and compares
// the contrast ratio with the limit for the text size.
struct Rgb {
    double r, g, b;
};

// Turns an sRGB channel of 0 to 255 into linear light from 0 to 1, the form the luminance weights
// expect.
double channel(double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(Rgb c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
// Taking the larger luminance on top makes the order of the arguments irrelevant. Black on white
// gives 1.05 / 0.05 = 21, equal colours give 1.
double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

host::Colour colour_of(const host::Value& component, host::Colour fallback) {
    const host::Value* v = component.find("colour");
    host::Colour c = fallback;
    if (v) host::Colour::parse(v->as_string(), &c);
    return c;
}

// Points into the parsed scene, which has to outlive the list.
struct Drawn {
    const host::Value* object;
    std::vector<const host::Value*> chain;  // root .. object
};

// The chain is passed by value, so what one child adds is not seen by its siblings. A parent goes
// into the list before its children, which puts it behind them.
void walk(const host::Value& o, std::vector<const host::Value*> chain, std::vector<Drawn>& out) {
    chain.push_back(&o);
    out.push_back({&o, chain});
    if (const host::Value* children = o.find("children"))
        for (const host::Value& child : children->as_array()) walk(child, chain, out);
}

// Looks at the object's own flag only, and a missing flag means active; ancestors are checked
// through the chain.
bool inactive(const host::Value& o) {
    const host::Value* a = o.find("active");
    return a && !a->as_bool();
}

// The position is the centre and the edges count: x 100 with width 40 covers 80 to 120. An object
// without a size covers nothing, one with a size must have a position.
bool covers(const host::Value& o, double x, double y) {
    const host::Value* size = o.find("size");
    if (!size) return false;
    const auto& p = o.find("position")->as_array();
    const auto& s = size->as_array();
    return std::abs(x - p[0].as_number()) <= s[0].as_number() / 2 && std::abs(y - p[1].as_number()) <= s[1].as_number() / 2;
}

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Large text: 32 canvas pixels and up, so that it stays large on a window smaller than the canvas.
constexpr double kLargeText = 32;

TEST(ContrastTest, EveryTextOfEverySceneReachesWcagAaAgainstWhatIsBehindIt) {
    int labels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test::real_resources() / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        const host::Value scene = host::Value::parse_json(read(entry.path()));
        std::vector<Drawn> order;
        for (const host::Value& root : scene.find("objects")->as_array()) walk(root, {}, order);
        for (std::size_t i = 0; i < order.size(); ++i) {
            const host::Value& o = *order[i].object;
            const host::Value* components = o.find("components");
            if (!components) continue;
            for (const host::Value& c : components->as_array()) {
                const host::Value* text = c.find("text");
                if (c.find("class")->as_string() != "TextLabel" || !text || text->as_string().empty()) continue;
                ++labels;
                const auto& at = o.find("position")->as_array();
                const double x = at[0].as_number(), y = at[1].as_number();
                Rgb behind{255, 255, 255};
                // Includes i, as a picture on the label's own object lies behind its text; later
                // objects are left out because they are drawn over it.
                for (std::size_t j = 0; j <= i; ++j) {
                    const Drawn& d = order[j];
                    const bool shown = std::none_of(d.chain.begin(), d.chain.end(), [&](const host::Value* a) {
                        // An inactive ancestor of the label is accepted because the text can only
                        // be seen once that ancestor is switched on. An inactive panel elsewhere
                        // hides its whole subtree.
                        return inactive(*a) && std::find(order[i].chain.begin(), order[i].chain.end(), a) == order[i].chain.end();
                    });
                    if (!shown || !covers(*d.object, x, y) || !d.object->find("components")) continue;
                    for (const host::Value& pc : d.object->find("components")->as_array()) {
                        // A picture with a sprite path is skipped, as its pixels cannot be told
                        // from the scene file.
                        if (pc.find("class")->as_string() != "Image" || pc.find("sprite_path")) continue;
                        const host::Colour bg = colour_of(pc, {255, 255, 255, 255});
                        const double a = bg.a / 255.0;
                        // Black at alpha 128 over white leaves 255 * (1 - 128/255) = 127 in each
                        // channel.
                        behind = {behind.r * (1 - a) + bg.r * a, behind.g * (1 - a) + bg.g * a, behind.b * (1 - a) + bg.b * a};
                    }
                }
                const host::Colour fg = colour_of(c, {30, 30, 30, 255});
                // A label without a size counts as 32 and so falls under the 3:1 limit.
                const double size = c.find("size") ? c.find("size")->as_number() : 32;
                const double need = size >= kLargeText ? 3.0 : 4.5;
                const double ratio = contrast({double(fg.r), double(fg.g), double(fg.b)}, behind);
                EXPECT_GE(ratio, need) << entry.path().filename().string() << ": " << o.find("name")->as_string() << " \""
                                       << text->as_string() << "\" " << fg.to_string() << " at " << size << " px";
            }
        }
    }
    // Keeps the test from passing without having checked anything, for example when no scene file
    // is found.
    EXPECT_GT(labels, 100);
}

}  // namespace
