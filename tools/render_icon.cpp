// Rasterises an SVG icon to a square PNG of a given size (the 48 px desktop icon is made
// from the scalable one at build time).
//   render_icon INPUT.svg OUTPUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon INPUT.svg OUTPUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    if (size < 8 || size > 4096) {
        std::fprintf(stderr, "render_icon: size must be 8 to 4096\n");
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    if (!rw) {
        std::fprintf(stderr, "render_icon: cannot open %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!surface) {
        std::fprintf(stderr, "render_icon: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int status = IMG_SavePNG(surface, argv[2]) == 0 ? 0 : 1;
    if (status != 0) std::fprintf(stderr, "render_icon: cannot write %s: %s\n", argv[2], IMG_GetError());
    SDL_FreeSurface(surface);
    return status;
}
