// Desktop game loop.
#include "desktop_runner.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "emoji_rasterizer.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "font_set.h"
#include "game_window.h"
#include "gl_driver_warmup.h"
#include "launch_clock.h"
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

bool DesktopRunner::DrawsInSoftware(Options::Drawing drawing) {
    if (drawing != Options::Drawing::Auto) return drawing == Options::Drawing::Software;
    // Mesa's own switch to its software renderer: memory draws the same for less.
    if (const char* s = std::getenv("LIBGL_ALWAYS_SOFTWARE"); s && *s && std::string_view(s) != "0")
        return true;
    // A hardware driver needs a device: a render node or card of the kernel's, or NVIDIA's own.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return false;
    }
    return !std::filesystem::exists("/dev/nvidia0", ec);
}

int DesktopRunner::Run(const GameOptions& gameOptions, const Options& options, std::ostream& err) {
    StopSignal::Install();
    GameOptions game = gameOptions;
    scene::ScriptRunner script;
    std::shared_ptr<engine::FakeClock> clock;
    if (auto e = scene::PrepareScriptedRun(options.script, script, game, clock); !e.empty()) {
        err << e << '\n';
        return 1;
    }
    // Mesa's software renderer splits every picture over one thread per core, and on a machine of
    // many cores the hand-over costs more than the drawing of a 540 x 960 window: two threads
    // draw the exploring screen for a third less CPU (33 % of a core instead of 41 % on 15 cores)
    // with no slower start. Only that renderer reads the variable, and a player's own value wins.
    ::setenv("LP_NUM_THREADS", "2", 0);
    // First, while this is the only thread: it may fork.
    const VideoStart video;
    const bool software = DrawsInSoftware(options.drawing);
    // The OpenGL driver, the game, the font atlas and the sound effects are made on threads while
    // the window opens (the longest part of a launch); nothing else touches the game until it is
    // ready.
    std::optional<GlDriverWarmUp> driver;
    if (!software) driver.emplace();
    auto making = std::async(std::launch::async, [&game] { return std::make_unique<GameApp>(game); });
    auto sound = std::make_shared<SoundPlayer>();
    FontSet fonts;
    fonts.BuildInBackground(
        Renderer::ScaleFor(static_cast<float>(options.width), static_cast<float>(options.height)));
    GameWindow window;
    GameWindow::Options wo;
    wo.width = options.width;
    wo.height = options.height;
    // A screenshot run goes as fast as it can: no waiting for the display.
    wo.vsync = options.screenshot.empty();
    wo.software = software;
    const std::string windowError = window.Open(wo, &fonts);
    if (driver) driver->Release();
    std::unique_ptr<GameApp> run = making.get();
    if (!run->error().empty()) {
        err << run->error() << '\n';
        return 1;
    }
    if (!windowError.empty()) {
        err << windowError << '\n';
        return 1;
    }
    if (!window.fallback().empty()) {
        engine::Log::Warning(window.fallback());
        err << "wayfarer: " << window.fallback() << '\n';
    }
    EmojiRasterizer emoji;
    if (!emoji.error().empty()) engine::Log::Warning(emoji.error());
    StyleSheet styles;
    PictureTextures pictures(emoji, window.textures());
    Renderer renderer(styles, pictures, fonts);
    // The system clipboard and the speakers replace the game's stand-ins while the window is open.
    auto& platform = engine::Platform::Instance();
    const auto ownClipboard = platform.clipboard;
    platform.clipboard = std::make_shared<SdlClipboard>();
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
        const auto frames = static_cast<long long>(quiet / kFrameStep + 0.5);
        for (long long i = 0; i < frames && failure.empty(); ++i) {
            const auto* next = script.pending();
            i += run->runtime().SkipQuietFrames(
                kFrameStep, frames - i, next ? next->at - before : std::numeric_limits<double>::infinity());
            if (i >= frames) break;
            const auto* pending = script.pending();
            frame(kFrameStep);
            if (script.pending() != pending) run->runtime().MarkChanged();
        }
    } else {
        failure = script.RunDue(0, run->root(), hooks);
    }

    const auto freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [freq](Uint64 counter) { return static_cast<double>(counter) / freq; };
    // The game of the moment: an import replaces it.
    auto rt = [&run]() -> engine::Runtime& { return run->runtime(); };
    Uint64 last = SDL_GetPerformanceCounter();
    double lastDraw = -kBackgroundDrawInterval;
    int settle = 0;
    // What is shown is out of date: something changed in the game, input arrived, the window was
    // exposed or resized. A frame is drawn only then.
    bool stale = true, exposed = true;
    // Input waits for no rate: its answer is drawn in the next frame.
    bool answer = false;
    auto drawGap = [&answer, &exposed](bool background) {
        if (background) return kBackgroundDrawInterval;
        return answer || exposed ? 0.0 : 1.0 / kAnimationDrawRate;
    };
    int caretPhase = -1;
    bool firstFrameTold = false, playableTold = false;
    auto caretPhaseAt = [](double t) { return std::fmod(t, 1.0) < Renderer::kCaretOnFraction ? 1 : 0; };
    while (running && failure.empty()) {
        if (StopSignal::Requested()) break;
        // Behind other windows or minimised the game plays on at full speed; only drawing slows.
        const bool background = (minimised || !focused) && !shooting;
        // Sleep in the event wait while nothing is due: until the game's next wake, the caret's
        // next blink, the script's next action or the next picture; never shorter than the time to
        // the next frame, so frames keep to about 60 a second with or without vsync.
        double idle = 0;
        if (!shooting) {
            const double nowSeconds = seconds(SDL_GetPerformanceCounter());
            const double scale = rt().time().paused() ? 0.0 : rt().time().timeScale();
            idle = std::min(rt().QuietFor(), kLongestSleep);
            if (const auto* next = script.pending(); next && scale > 0)
                idle = std::min(idle, (next->at - before - rt().time().time()) / scale);
            if (renderer.focusedInput()) {
                const double f = std::fmod(rt().time().realtime(), 1.0);
                idle =
                    std::min(idle, f < Renderer::kCaretOnFraction ? Renderer::kCaretOnFraction - f : 1.0 - f);
            }
            if (stale && !minimised) idle = std::min(idle, lastDraw + drawGap(background) - nowSeconds);
            idle = std::max(idle, kFrameStep - (nowSeconds - seconds(last)));
        }
        SDL_Event e;
        bool got = idle > 0.001 ? window.WaitEvent(e, static_cast<int>(std::ceil(idle * 1000.0)))
                                : window.PollEvent(e);
        bool input = false;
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
                    // Shown again, resized or uncovered: the picture is drawn anew.
                    exposed = true;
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
                    input = true;
                    if (e.button.button == SDL_BUTTON_LEFT)
                        renderer.PointerDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    input = true;
                    if (e.button.button == SDL_BUTTON_LEFT)
                        renderer.PointerUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    // Only a held pointer (a drag, a slider) changes anything.
                    if (e.motion.state & SDL_BUTTON_LMASK) input = true;
                    renderer.PointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    break;
                case SDL_MOUSEWHEEL: {
                    input = true;
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    renderer.Wheel(static_cast<float>(x), static_cast<float>(y), e.wheel.preciseY);
                    break;
                }
                case SDL_TEXTINPUT:
                    input = true;
                    renderer.TextTyped(e.text.text);
                    break;
                case SDL_KEYDOWN:
                    input = true;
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
        // Input acted on the scene from outside the frame loop.
        if (input) rt().MarkChanged();
        stale = stale || input || exposed;
        answer = answer || input;
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = seconds(now - last);
        // An event woke the wait early: the frame's time keeps gathering until it is due.
        if (!shooting && !input && !exposed && dt < kFrameStep * 0.95) continue;
        last = now;
        if (shooting) dt = kFrameStep;
        // A long sleep passes its quiet part in frames of the usual length, as if they had run.
        if (dt > kFrameStep * 1.5) {
            const auto* next = script.pending();
            const long long passed =
                rt().SkipQuietFrames(kFrameStep, static_cast<long long>(dt / kFrameStep) - 1,
                                     next ? next->at - before : std::numeric_limits<double>::infinity());
            dt -= static_cast<double>(passed) * kFrameStep;
        }
        const auto* scriptBefore = script.pending();
        frame(std::min(dt, kMaxFrameDelta));
        if (!failure.empty()) break;
        if (script.pending() != scriptBefore) rt().MarkChanged();
        if (!rt().lastFrameQuiet()) stale = true;

        // Text input only while a field has focus, so the keyboard is not eaten otherwise.
        if (renderer.focusedInput() && !SDL_IsTextInputActive())
            SDL_StartTextInput();
        else if (!renderer.focusedInput() && SDL_IsTextInputActive())
            SDL_StopTextInput();
        const int caret = renderer.focusedInput() ? caretPhaseAt(rt().time().realtime()) : -1;
        if (caret != caretPhase) stale = true;

        // A minimised window shows nothing; one behind others is drawn a few times a second, and
        // what the game moves by itself at most kAnimationDrawRate times a second.
        const double nowSeconds = seconds(now);
        if (!shooting) {
            if (!stale || minimised) continue;
            if (nowSeconds - lastDraw < drawGap(background) - 0.001) continue;
        }
        lastDraw = nowSeconds;
        const auto w = static_cast<float>(window.width()), h = static_cast<float>(window.height());
        ImDrawList& list = window.BeginFrame(fonts, renderer.ScaleOf(w, h));
        renderer.Draw(run->root(), list, w, h, rt().time().realtime());
        window.SetClearColor(renderer.clearColor().r, renderer.clearColor().g, renderer.clearColor().b);
        caretPhase = caret;
        if (shooting && before + rt().time().time() + 1e-9 >= options.screenshotAfter &&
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
        // The same picture as the one shown is not drawn again, unless the window lost it.
        window.EndFrame(exposed);
        // The speakers wait until the player sees the window.
        sound->Open();
        if (options.reportStart) {
            if (!firstFrameTold) {
                firstFrameTold = true;
                err << "first frame shown " << std::lround(SecondsSinceLaunch() * 1000)
                    << " ms after launch, " << std::lround(ThreadCpuSeconds() * 1000)
                    << " ms of main-thread CPU, peak RSS " << std::lround(PeakResidentMiB()) << " MB\n";
            }
            if (!playableTold && !run->root().Find("LoadingScreen")) {
                playableTold = true;
                err << "playable (loading screen gone) " << std::lround(SecondsSinceLaunch() * 1000)
                    << " ms after launch, peak RSS " << std::lround(PeakResidentMiB()) << " MB\n";
            }
        }
        stale = exposed = answer = false;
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
