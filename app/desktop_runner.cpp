// Desktop game loop.
#include "desktop_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>

#include "emoji_rasterizer.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "font_set.h"
#include "game_window.h"
#include "picture_textures.h"
#include "renderer.h"
#include "scene/game_settings.h"
#include "scene/hotkeys.h"
#include "scene/script_runner.h"
#include "screenshot.h"
#include "sound_player.h"
#include "stop_signal.h"
#include "style_sheet.h"

namespace app {
namespace {

// Frames rendered before a screenshot so that textures and layout have settled.
constexpr int kSettleFrames = 3;

class SdlClipboard final : public engine::Clipboard {
  public:
    std::string Text() const override {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    bool SetText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
};

std::optional<scene::Hotkey> HotkeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
            return scene::Hotkeys::FromName("space");
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return scene::Hotkeys::FromName("enter");
        case SDLK_ESCAPE:
            return scene::Hotkeys::FromName("escape");
        default:
            break;
    }
    if (key >= SDLK_1 && key <= SDLK_5)
        return scene::Hotkeys::FromName(std::string(1, static_cast<char>(key)));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_5)
        return scene::Hotkeys::FromName(std::string(1, static_cast<char>('1' + (key - SDLK_KP_1))));
    return std::nullopt;
}

}  // namespace

int DesktopRunner::Run(const GameOptions& gameOptions, const Options& options, std::ostream& err) {
    StopSignal::Install();
    GameOptions game = gameOptions;
    scene::ScriptRunner script;
    std::shared_ptr<engine::FakeClock> clock;
    if (auto e = scene::PrepareScriptedRun(options.script, script, game, clock); !e.empty()) {
        err << e << '\n';
        return 1;
    }
    auto run = std::make_unique<GameApp>(game);
    if (!run->error().empty()) {
        err << run->error() << '\n';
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
    // The system clipboard and the speakers replace the game's stand-ins while the window is open.
    auto& platform = engine::Platform::Instance();
    const auto ownClipboard = platform.clipboard;
    platform.clipboard = std::make_shared<SdlClipboard>();
    auto sound = std::make_shared<SoundPlayer>();
    platform.sound = sound;
    struct Restore {
        engine::Platform& p;
        std::shared_ptr<engine::Clipboard> clipboard;
        ~Restore() {
            p.clipboard = clipboard;
            p.sound.reset();
        }
    } restore{platform, ownClipboard};

    // The window's focus as the game knows it: the launch reported focus gained.
    bool running = true, minimised = false, focused = true, paused = false;
    const bool shooting = !options.screenshot.empty();
    auto setFocus = [&](bool f) {
        if (f == focused) return;
        focused = f;
        run->Focus(f);
    };
    auto setPaused = [&](bool p) {
        if (p == paused) return;
        paused = p;
        run->Pause(p);
    };

    scene::ScriptRunner::Hooks hooks;
    hooks.focus = setFocus;
    hooks.pause = setPaused;
    hooks.moveClock = [clock](double s) { clock->AdvanceSeconds(s); };
    // Through the event queue, as the window manager's close button arrives.
    hooks.quit = [] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    hooks.warn = [&err](const std::string& w) { err << w << '\n'; };
    hooks.waitOnline = [&run, &err] {
        if (!run->WaitForBackend()) err << "wayfarer: the game service did not answer within 10 s\n";
    };
    std::string failure;
    // Script times count from the start of the whole run, across the restarts of an import.
    double before = 0;
    auto frame = [&](double dt) {
        run->Frame(dt);
        if (run->restartRequested()) {
            // A new save is in place: the game starts again on it, with nothing of this run saved.
            before += run->runtime().time().time();
            renderer.Forget();
            run.reset();
            run = std::make_unique<GameApp>(game);
            if (!run->error().empty()) {
                failure = run->error();
                return;
            }
        }
        const auto& settings = run->runtime().PerRun<GameSettings>();
        sound->Set(settings.sound, settings.volume, minimised && settings.muteWhenMinimised);
        renderer.SetUiScale(static_cast<float>(settings.uiScale) / 100.f);
        if (failure.empty() && !script.finished())
            failure = script.RunDue(before + run->runtime().time().time(), run->root(), hooks);
    };

    if (shooting) {
        // Game time before the last few frames needs no drawing.
        const double quiet = std::max(0.0, options.screenshotAfter - kSettleFrames * kFrameStep);
        failure = script.RunDue(0, run->root(), hooks);
        for (double t = 0; t + kFrameStep / 2 < quiet && failure.empty(); t += kFrameStep) frame(kFrameStep);
    } else {
        failure = script.RunDue(0, run->root(), hooks);
    }

    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [freq](Uint64 counter) { return static_cast<double>(counter) / freq; };
    Uint64 last = SDL_GetPerformanceCounter();
    double lastDraw = -kBackgroundDrawInterval;
    int settle = 0;
    while (running && failure.empty()) {
        if (StopSignal::Requested()) break;
        // Behind other windows or minimised the game plays on at full speed; only drawing slows.
        const bool background = (minimised || !focused) && !shooting;
        SDL_Event e;
        bool got = false;
        if (background) {
            // Sleep in the event wait until the next game frame is due.
            const double left = kFrameStep - seconds(SDL_GetPerformanceCounter() - last);
            got = window.WaitEvent(e, std::max(1, static_cast<int>(std::ceil(left * 1000.0))));
        } else {
            got = window.PollEvent(e);
        }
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
                            setFocus(false);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            setFocus(true);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimised = true;
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            minimised = false;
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
                    if (renderer.focusedInput()) {
                        if (e.key.keysym.sym == SDLK_BACKSPACE)
                            renderer.Backspace();
                        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                                 e.key.keysym.sym == SDLK_ESCAPE)
                            renderer.Enter();
                    } else if (const auto key = HotkeyOf(e.key.keysym.sym); key && !e.key.repeat) {
                        // A held key is one press: the explore button is no auto-clicker.
                        scene::Hotkeys::Press(run->root(), *key);
                    }
                    break;
                default:
                    break;
            }
            got = window.PollEvent(e);
        }
        if (!running) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = seconds(now - last);
        // An event woke the wait early: the frame's time keeps gathering until it is due.
        if (background && dt < kFrameStep * 0.95) continue;
        last = now;
        if (shooting) dt = kFrameStep;
        frame(std::min(dt, kMaxFrameDelta));
        if (!failure.empty()) break;

        // Text input only while a field has focus, so the keyboard is not eaten otherwise.
        if (renderer.focusedInput() && !SDL_IsTextInputActive())
            SDL_StartTextInput();
        else if (!renderer.focusedInput() && SDL_IsTextInputActive())
            SDL_StopTextInput();

        // A minimised window shows nothing; one behind others is drawn a few times a second.
        const double nowSeconds = seconds(now);
        if (background && (minimised || nowSeconds - lastDraw < kBackgroundDrawInterval)) continue;
        lastDraw = nowSeconds;
        const auto w = static_cast<float>(window.width()), h = static_cast<float>(window.height());
        ImDrawList& list = window.BeginFrame(fonts, renderer.ScaleOf(w, h));
        renderer.Draw(run->root(), list, w, h, run->runtime().time().realtime());
        if (shooting && before + run->runtime().time().time() + 1e-9 >= options.screenshotAfter &&
            ++settle >= kSettleFrames) {
            window.RenderOnly();
            int pw = 0, ph = 0;
            const auto pixels = window.ReadPixels(pw, ph);
            window.Present();
            run->Quit();
            if (auto e2 = Screenshot::WritePng(options.screenshot, pw, ph, pixels); !e2.empty()) {
                err << e2 << '\n';
                return 1;
            }
            return 0;
        }
        window.EndFrame();
        // Without vsync (or when the driver ignores it) keep to about 60 frames a second.
        if (!shooting && !background) {
            const double spent = seconds(SDL_GetPerformanceCounter() - now);
            if (spent < kFrameStep * 0.9) SDL_Delay(static_cast<Uint32>((kFrameStep - spent) * 1000.0));
        }
    }
    // Closing the window, a stop signal, a failed script: the player leaves.
    if (run && run->error().empty()) run->Quit();
    if (!failure.empty()) {
        err << failure << '\n';
        return 1;
    }
    return 0;
}

}  // namespace app
