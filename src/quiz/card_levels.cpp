#include "quiz/card_levels.h"

#include "host/host.h"
#include "host/object.h"
#include "host/ui.h"

namespace quiz {

void show_card(const host::ObjectRef& card, std::string& path, const char* folder, int number) {
    path = folder + std::to_string(number);
    card->component<host::Image>().set_sprite(host::Host::current().load_sprite(path));
}

}  // namespace quiz
