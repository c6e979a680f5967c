// host/assets.h — the run's files and what decodes them, for game code: the resources root
// (resources.h) and the content folder laid over it, the data folder, the display's decoders
// (backend.h) and cached sprites.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace host {

struct Backend;
class Resources;
struct Sprite;

const Resources& resources();
const Backend& backend();  // what the display gave the run: pictures, sound, video
const std::filesystem::path& data_dir();
// Another content folder over the resources (Host::switch_content); empty: none.
void switch_content(std::filesystem::path content, std::function<void()> reread, std::string scene);
const std::filesystem::path& content_at_start();
// A sprite by resource path (".png"), cached within a budget (sprite_cache.h); nullptr when
// there is no picture there. Throws Failure{RefusedPath} only for a path that is refused.
std::shared_ptr<Sprite> load_sprite(const std::string& resource_path);

}  // namespace host
