// Desktop game loop.
#include "desktop_runner.h"

#include <SDL.h>

#include <algorithm>
#include <ostream>

#include "emoji_rasterizer.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "font_set.h"
#include "game_window.h"
#include "picture_textures.h"
#include "renderer.h"
#include "scene/script_runner.h"
#include "screenshot.h"
#include "style_sheet.h"

namespace app {
namespace {

// Frames rendered before a screenshot so that textures and layout have settled.
constexpr int kSettleFrames = 3;

}  // namespace

int DesktopRunner::Run(const GameOptions& gameOptions, const Options& options, std::ostream& err) {
    GameOptions game = gameOptions;
    scene::ScriptRunner script;
    std::shared_ptr<engine::FakeClock> clock;
    if (auto e = scene::PrepareScriptedRun(options.script, script, game, clock); !e.empty()) {
        err << e << '\n';
        return 1;
    }
    GameApp app(game);
    if (!app.error().empty()) {
        err << app.error() << '\n';
        return 1;
    }
    GameWindow window;
    GameWindow::Options wo;
    wo.width = options.width;
    wo.height = options.height;
    // A screenshot run goes as fast as it can: no waiting for the display.
    wo.vsync = options.screenshot.empty();
    if (auto e = window.Open(wo); !e.empty()) {
        err << e << '\n';
        return 1;
    }
    EmojiRasterizer emoji;
    if (!emoji.error().empty()) engine::Log::Warning(emoji.error());
    StyleSheet styles;
    FontSet fonts;
    PictureTextures pictures(emoji);
    Renderer renderer(styles, pictures, fonts);

    scene::ScriptRunner::Hooks hooks;
    hooks.focus = [&app](bool f) { app.Focus(f); };
    hooks.pause = [&app](bool p) { app.Pause(p); };
    hooks.moveClock = [clock](double s) { clock->AdvanceSeconds(s); };
    hooks.warn = [&err](const std::string& w) { err << w << '\n'; };
    std::string failure;
    auto frame = [&](double dt) {
        app.Frame(dt);
        if (failure.empty() && !script.finished())
            failure = script.RunDue(app.runtime().time().time(), app.root(), hooks);
    };

    const bool shooting = !options.screenshot.empty();
    if (shooting) {
        // Game time before the last few frames needs no drawing.
        const double quiet = std::max(0.0, options.screenshotAfter - kSettleFrames * kFrameStep);
        failure = script.RunDue(0, app.root(), hooks);
        for (double t = 0; t + kFrameStep / 2 < quiet && failure.empty(); t += kFrameStep) frame(kFrameStep);
    }

    bool running = true, minimised = false, focused = true, paused = false;
    auto setPaused = [&](bool p) {
        if (p == paused) return;
        paused = p;
        app.Pause(p);
    };
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    int settle = 0;
    while (running) {
        SDL_Event e;
        const bool suspended = (minimised || !focused) && !shooting;
        bool got = suspended ? window.WaitEvent(e, 100) : window.PollEvent(e);
        while (got) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    setPaused(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    setPaused(false);
                    break;
                case SDL_WINDOWEVENT:
                    if (shooting) break;
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            if (focused) app.Focus(false);
                            focused = false;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            if (!focused) app.Focus(true);
                            focused = true;
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimised = true;
                            setPaused(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            minimised = false;
                            setPaused(false);
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        renderer.PointerDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        renderer.PointerUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    renderer.PointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    break;
                case SDL_MOUSEWHEEL: {
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    renderer.Wheel(static_cast<float>(x), static_cast<float>(y), e.wheel.preciseY);
                    break;
                }
                case SDL_TEXTINPUT:
                    renderer.TextTyped(e.text.text);
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_BACKSPACE)
                        renderer.Backspace();
                    else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                             e.key.keysym.sym == SDLK_ESCAPE)
                        renderer.Enter();
                    break;
                default:
                    break;
            }
            got = window.PollEvent(e);
        }
        if (!running) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        last = now;
        if ((minimised || !focused) && !shooting) continue;  // suspended: no frames, no drawing
        if (shooting) dt = kFrameStep;
        frame(std::min(dt, kMaxFrameDelta));
        if (!failure.empty()) {
            err << failure << '\n';
            app.SaveAndFlush();
            return 1;
        }

        // Text input only while a field has focus, so the keyboard is not eaten otherwise.
        if (renderer.focusedInput() && !SDL_IsTextInputActive())
            SDL_StartTextInput();
        else if (!renderer.focusedInput() && SDL_IsTextInputActive())
            SDL_StopTextInput();

        const auto w = static_cast<float>(window.width()), h = static_cast<float>(window.height());
        ImDrawList& list = window.BeginFrame(fonts, Renderer::ScaleFor(w, h));
        renderer.Draw(app.root(), list, w, h, app.runtime().time().realtime());
        if (shooting && app.runtime().time().time() + 1e-9 >= options.screenshotAfter &&
            ++settle >= kSettleFrames) {
            window.RenderOnly();
            int pw = 0, ph = 0;
            const auto pixels = window.ReadPixels(pw, ph);
            window.Present();
            app.SaveAndFlush();
            if (auto e2 = Screenshot::WritePng(options.screenshot, pw, ph, pixels); !e2.empty()) {
                err << e2 << '\n';
                return 1;
            }
            return 0;
        }
        window.EndFrame();
        // Without vsync (or when the driver ignores it) keep to about 60 frames a second.
        if (!shooting) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < kFrameStep * 0.9) SDL_Delay(static_cast<Uint32>((kFrameStep - spent) * 1000.0));
        }
    }
    app.SaveAndFlush();
    return 0;
}

}  // namespace app
