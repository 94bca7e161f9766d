// The desktop window: SDL2 with an OpenGL 3 context and Dear ImGui's SDL2 and OpenGL 3 back ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;
struct ImDrawList;

namespace app {

class FontSet;

class GameWindow {
  public:
    struct Options {
        int width = 540, height = 960;
        std::string title = "Wayfarer";
        bool vsync = true;
    };

    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window; returns an error message, or empty.
    std::string Open(const Options& options);
    bool isOpen() const { return window_ != nullptr; }

    // Events of the window not consumed here; returns false when the event queue is empty.
    bool PollEvent(SDL_Event& event);
    // Waits up to `ms` for an event (a cheap idle while the game is suspended).
    bool WaitEvent(SDL_Event& event, int ms);

    // Starts a frame: fonts rebuilt for the current scale when needed; returns the list to draw in.
    ImDrawList& BeginFrame(FontSet& fonts, float scale);
    // Renders the frame and shows it.
    void EndFrame();
    // Renders the frame without showing it (for screenshots read before the swap).
    void RenderOnly();
    void Present();
    // RGBA pixels of the frame just rendered, rows top to bottom.
    std::vector<unsigned char> ReadPixels(int& width, int& height) const;

    // Size of the window in points (pointer events use the same units; pixels on most screens).
    int width() const;
    int height() const;
    SDL_Window* sdl() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    bool imgui_ = false;
};

}  // namespace app
