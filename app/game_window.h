// The desktop window: SDL2 with an OpenGL 3 context, Dear ImGui with its SDL2 back end, and the
// game's own painter of ImGui's draw data (GlPainter).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gl_painter.h"
#include "soft_painter.h"

union SDL_Event;
struct SDL_Window;
struct ImDrawList;
struct ImFontAtlas;

namespace app {

class FontSet;

// SDL's video and event subsystems, started for as long as the object lives (SDL counts the
// starts, so a window opened meanwhile starts and ends its own on top). Starting the video may
// fork (libdbus looks for a session bus through a helper process), and a child forked while other
// threads hold locks can hang for ever: make this before the launch starts any thread.
class VideoStart {
  public:
    VideoStart();
    ~VideoStart();
    VideoStart(const VideoStart&) = delete;
    VideoStart& operator=(const VideoStart&) = delete;

  private:
    bool started_ = false;
};

class GameWindow {
  public:
    struct Options {
        int width = 540, height = 960;
        std::string title = "Wayfarer";
        bool vsync = true;
        // Drawn in memory by SoftPainter and shown as the window's pixels, without OpenGL.
        bool software = false;
    };

    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window; returns an error message, or empty. ImGui draws with the atlas of `fonts`
    // when given (it must outlive the window), otherwise with one of its own. The atlas is asked
    // for once the window and its OpenGL context are open, so a build in the background goes on
    // meanwhile.
    std::string Open(const Options& options, FontSet* fonts = nullptr);
    bool isOpen() const { return window_ != nullptr; }

    // Events of the window not consumed here; returns false when the event queue is empty.
    bool PollEvent(SDL_Event& event);
    // Waits up to `ms` for an event (a cheap idle while the game is suspended).
    bool WaitEvent(SDL_Event& event, int ms);

    // Starts a frame: fonts rebuilt for the current scale when needed; returns the list to draw in.
    ImDrawList& BeginFrame(FontSet& fonts, float scale);
    // Renders the frame and shows it, unless it is the very picture shown already (and `force` is
    // off); returns whether it was shown.
    bool EndFrame(bool force = false);
    // The colour under everything the frame draws.
    void SetClearColor(float r, float g, float b) { clear_[0] = r, clear_[1] = g, clear_[2] = b; }
    // Renders the frame without showing it (for screenshots read before the swap).
    void RenderOnly();
    void Present();
    // RGBA pixels of the frame just rendered, rows top to bottom.
    std::vector<unsigned char> ReadPixels(int& width, int& height) const;

    // Size of the window in points (pointer events use the same units; pixels on most screens).
    int width() const;
    int height() const;
    SDL_Window* sdl() const { return window_; }
    // Where the pictures' textures go: the software painter's, or OpenGL's.
    TextureStore& textures();
    bool software() const { return soft_ != nullptr; }
    // Why the window is drawn in software though OpenGL was asked for, or empty.
    const std::string& fallback() const { return fallback_; }

  private:
    void Draw();

    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    bool imgui_ = false;
    float clear_[3] = {0.07f, 0.06f, 0.1f};
    std::unique_ptr<GlPainter> painter_;
    std::unique_ptr<SoftPainter> soft_;
    std::string fallback_;
    bool presentWhole_ = true;            // the next Present shows the whole frame
    const void* shownSurface_ = nullptr;  // the window surface last shown on
    std::size_t shown_ = 0;               // digest of the draw data last shown
};

}  // namespace app
