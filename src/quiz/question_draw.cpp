#include "quiz/question_draw.h"
#include "host/logging.h"
#include "host/random_draw.h"


#include <string>


namespace quiz {

void first_draw(DrawState state, int bound) {
    state.previous = host::random_range(1, bound);
    state.current = state.previous;
}

void next_draw(DrawState state, int bound) {
    state.count = state.count + 1;
    int drawn = host::random_range(1, bound);
    while (bound >= 2 && drawn == state.previous) drawn = host::random_range(1, bound);
    state.previous = drawn;
    host::log_line("第" + std::to_string(state.count) + "個不重複的隨機數：" + std::to_string(drawn));
    state.current = drawn;
}

}  // namespace quiz
