/*
 * Keeps sprites in a recency list with a map from path to list node; a lookup or an insertion
 * brings its node to the front, and trimming walks from the back.
 */
#include "host/sprite_cache.h"

namespace host {

namespace {
std::size_t pixel_bytes(const Sprite& sprite) {
    return sprite.texture ? std::size_t(sprite.texture->width) * std::size_t(sprite.texture->height) * 4 : 0;
}
}  // namespace

std::shared_ptr<Sprite> SpriteCache::find(const std::string& path) {
    auto it = index_.find(path);
    if (it == index_.end()) return nullptr;
    // Relinks the node without copying it, so the iterator stored in index_ stays valid.
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->sprite;
}

void SpriteCache::keep(const std::string& path, std::shared_ptr<Sprite> sprite) {
    if (auto it = index_.find(path); it != index_.end()) {
        bytes_ -= it->second->bytes;
        entries_.erase(it->second);
        index_.erase(it);
    }
    // Measured before the move below empties `sprite`.
    const std::size_t bytes = pixel_bytes(*sprite);
    entries_.push_front({path, std::move(sprite), bytes});
    index_[path] = entries_.begin();
    bytes_ += bytes;
    let_go_past_spare();
}

void SpriteCache::let_go_past_spare() {
    const auto unused = [](const Entry& e) { return e.sprite.use_count() == 1; };
    std::size_t spare = 0;
    for (const Entry& e : entries_)
        if (unused(e)) spare += e.bytes;
    for (auto it = entries_.end(); spare > spare_ && it != entries_.begin();) {
        --it;
        if (!unused(*it)) continue;
        spare -= it->bytes;
        bytes_ -= it->bytes;
        // The key lives inside the node, so the index entry goes before the node does.
        index_.erase(it->path);
        it = entries_.erase(it);
    }
}

}  // namespace host
