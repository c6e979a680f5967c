// The yardstick of the window benchmarks: a bare SDL2 program of our own that does the least a
// screen of this game needs — opens the same 1280 x 720 window, draws one card picture and four
// Chinese labels, presents — with nothing of the game in it (it links SDL alone).
//
//   bare_sdl FONT_FILE FACE_INDEX CARD_PNG FRAMES [paced]
//   bare_sdl empty FRAMES [paced]
//
// `empty` opens the same window and presents a cleared canvas, with no font and no picture:
// the soonest any program can show a first frame through SDL on this display, the floor
// under every first-frame figure.
//
// The renderer is SDL's choice or SDL_RENDER_DRIVER's; with the software renderer the
// framebuffer-acceleration hint is 0, as the game sets it. It redraws every frame. `paced`
// holds its presents 1/60 s apart exactly as the game's window does where nothing waits for
// the display; without it frames follow each other as fast as they are drawn. Prints one line
// of JSON: the monotonic time (ns) right after the first present, and the process CPU time (ns)
// spent on the FRAMES frames after it. Peak memory is read by whoever waits for the process.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

long long clock_ns(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct Label {
    SDL_Texture* texture;
    SDL_FRect at;
};

Label make_label(SDL_Renderer* r, TTF_Font* font, const char* text, float x, float y) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{0x1F, 0x4E, 0x79, 255});
    Label l{SDL_CreateTextureFromSurface(r, s), {x, y, float(s->w), float(s->h)}};
    SDL_FreeSurface(s);
    return l;
}

}  // namespace

// The game window's pacing: a present waits for the next 60th of a second after the last.
void pace(Uint64& next_present) {
    const Uint64 step = SDL_GetPerformanceFrequency() / 60;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < next_present) {
        SDL_Delay(Uint32((next_present - now) * 1000 / SDL_GetPerformanceFrequency()));
        next_present += step;
    } else {
        next_present = now + step;
    }
}

int main(int argc, char** argv) {
    const bool empty = argc > 1 && std::strcmp(argv[1], "empty") == 0;
    if (empty ? argc != 3 && argc != 4 : argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: bare_sdl FONT_FILE FACE_INDEX CARD_PNG FRAMES [paced]\n       bare_sdl empty FRAMES [paced]\n");
        return 2;
    }
    const int frames_at = empty ? 2 : 4;
    const bool paced = argc == frames_at + 2 && std::strcmp(argv[frames_at + 1], "paced") == 0;
    Uint64 next_present = 0;
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    if (driver && std::strcmp(driver, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || (!empty && TTF_Init() != 0)) return 1;
    if (!empty) IMG_Init(IMG_INIT_PNG);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    TTF_Font* font = empty ? nullptr : TTF_OpenFontIndex(argv[1], 36, std::atoi(argv[2]));
    SDL_Texture* card = renderer && !empty ? IMG_LoadTexture(renderer, argv[3]) : nullptr;
    if (!renderer || (!empty && (!font || !card))) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<Label> labels;
    if (!empty)
        labels = {make_label(renderer, font, "借貸大挑戰", 80, 60), make_label(renderer, font, "第一關 會計科目分類", 80, 620),
                  make_label(renderer, font, "資產", 900, 300), make_label(renderer, font, "負債", 900, 420)};
    const SDL_FRect card_at{440, 160, 400, 400};
    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 0xF5, 0xF1, 0xE8, 255);
        SDL_RenderClear(renderer);
        if (card) SDL_RenderCopyF(renderer, card, nullptr, &card_at);
        for (const Label& l : labels) SDL_RenderCopyF(renderer, l.texture, nullptr, &l.at);
        if (paced) pace(next_present);
        SDL_RenderPresent(renderer);
    };
    draw();
    const long long first = clock_ns(CLOCK_MONOTONIC);
    const int frames = std::atoi(argv[frames_at]);
    const long long cpu0 = clock_ns(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        SDL_PumpEvents();
        draw();
    }
    const long long cpu = clock_ns(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::printf("{\"first_frame_ns\":%lld,\"cpu_ns\":%lld,\"frames\":%d,\"renderer\":\"%s\"}\n", first, cpu, frames,
                info.name);
    std::fflush(stdout);
    return 0;
}
