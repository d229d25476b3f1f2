// The start-up benchmark's peers: an empty SDL program, as anyone would write one, that
// opens a window of the viewer's screen size (TOLVAR_SCREEN, WIDTHxHEIGHT[xBITS], 1024 x 768
// unless given), fills it with one colour, presents that frame and ends; with the argument
// "plain", the plain SDL program: the same without the fill, its window presented as SDL
// made it (the fill is about a fifth of the program's CPU time). It is linked to the
// same libraries as the viewer (the platform and the image control, with everything they
// load), so that both pay the same loading, but it calls none of them: only SDL.
//
// It presents as the viewer's real window does, through the window's own pixels without a
// graphics driver (a renderer would load a software OpenGL stack under a virtual X server),
// and it ends as the viewer does under TOLVAR_EXIT_WHEN_READY: at once, once the frame is
// presented, nothing torn down.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool plain = argc > 1 && std::strcmp(argv[1], "plain") == 0;
    int width = 1024, height = 768;
    if (const char* screen = std::getenv("TOLVAR_SCREEN")) {
        int w = 0, h = 0;
        if (std::sscanf(screen, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) width = w, height = h;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_SHOWN);
    if (!window) return 1;
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    if (!pixels) return 1;
    if (!plain) SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 128, 128));
    if (SDL_UpdateWindowSurface(window) != 0) return 1;
    std::fflush(nullptr);
    std::_Exit(0);
}
