// host/sprite_cache.h — decoded pictures kept for reuse, within a memory budget.
//
// Host::load_sprite keeps what it decodes here so that a picture shown again (a card, a button)
// is not decoded again. The cache holds at most kBudgetBytes of pixels; past that the pictures
// used least recently are let go. A picture still on screen stays alive through the image that
// shows it; the cache only decides what is kept beyond that.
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
    static constexpr std::size_t kBudgetBytes = 8u << 20;

    explicit SpriteCache(std::size_t budget = kBudgetBytes) : budget_(budget) {}
    // The kept sprite, now the most recently used; nullptr when it is not kept.
    std::shared_ptr<Sprite> find(const std::string& path);
    void keep(const std::string& path, std::shared_ptr<Sprite> sprite);
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string path;
        std::shared_ptr<Sprite> sprite;
        std::size_t bytes;
    };
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace host
