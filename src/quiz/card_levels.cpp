/*
 * Puts a question's picture on its card, with the account's name as the fallback. Call show_card
 * before name_card: the first sets the sprite and empties the label, and the second writes the
 * label only if no sprite was set.
 */
#include "quiz/card_levels.h"

#include "host/assets.h"
#include "host/object.h"
#include "host/ui.h"

namespace quiz {

void show_card(const host::ObjectRef& card, std::string& path, const char* folder, int number,
               const std::string& table_path) {
    path = folder + std::to_string(number);
    const host::Resources& resources = host::resources();
    // True only when the table is from a content folder and this card's PNG is not; the sprite is
    // then null, which lets name_card show the name.
    const bool own_pictures_only = resources.from_content(table_path, ".csv") && !resources.from_content(path, ".png");
    card->component<host::Image>().set_sprite(own_pictures_only ? nullptr : host::load_sprite(path));
    if (auto* label = card->find_component<host::TextLabel>()) label->text.clear();
}

void name_card(const host::ObjectRef& card, const std::string& name) {
    // Set even when a picture is shown, unlike the label.
    card->component<host::Image>().description = name;
    auto* label = card->find_component<host::TextLabel>();
    if (label && !card->component<host::Image>().sprite()) label->text = name;
}

std::shared_ptr<host::Sprite> card_picture(const host::ObjectRef& card) {
    const host::Image* picture = card.alive() ? card->find_component<host::Image>() : nullptr;
    return picture ? picture->sprite() : nullptr;
}

}  // namespace quiz
