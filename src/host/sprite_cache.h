// host/sprite_cache.h — decoded pictures kept for reuse, within a memory budget.
//
// Host::load_sprite keeps what it decodes here so that a picture shown again (a card, a button)
// is not decoded again. A picture still in use (held by an image of the scene) costs its memory
// whatever the cache does, so it is kept and not counted: the budget is what the scene needs
// plus kSpareBytes of pictures no longer in use (a card or two coming back), and past that the
// ones used least recently are let go.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "host/texture.h"

namespace host {

class SpriteCache {
public:
    static constexpr std::size_t kSpareBytes = 2u << 20;

    explicit SpriteCache(std::size_t spare = kSpareBytes) : spare_(spare) {}
    // The kept sprite, now the most recently used; nullptr when it is not kept.
    std::shared_ptr<Sprite> find(const std::string& path);
    void keep(const std::string& path, std::shared_ptr<Sprite> sprite);
    // Lets go of the least recently used pictures no longer in use past the spare bytes (a
    // scene's load leaves the last scene's pictures unused).
    void let_go_past_spare();
    std::size_t bytes() const { return bytes_; }  // in use or not
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string path;
        std::shared_ptr<Sprite> sprite;
        std::size_t bytes;
    };
    std::size_t spare_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace host
