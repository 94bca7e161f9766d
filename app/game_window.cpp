// SDL2 window, OpenGL 3 context and the ImGui frame.
#include "game_window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

#include "font_set.h"

namespace app {
namespace {

// A digest of everything the frame would draw: vertices, indices, textures and clip rectangles.
std::size_t Digest(const ImDrawData& data) {
    // The shift on the height keeps a size and its transpose apart: 540 by 960 and 960 by 540
    // would otherwise give the same start value.
    std::size_t h = std::hash<float>{}(data.DisplaySize.x) ^ (std::hash<float>{}(data.DisplaySize.y) << 1);
    auto mix = [&h](const void* bytes, std::size_t size) {
        // The view carries an explicit length, so zero bytes inside the vertex data are hashed
        // like the others and do not end the input.
        const std::size_t v =
            std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(bytes), size));
        // The old value is shifted into the new one, so the same chunks in another order give
        // another digest, as a change in drawing order should.
        h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    };
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        mix(list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        mix(list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // The fields are hashed one by one, since hashing the whole command would take in its
            // padding and callback pointers too.
            mix(&cmd.ClipRect, sizeof cmd.ClipRect);
            mix(&cmd.TextureId, sizeof cmd.TextureId);
            mix(&cmd.ElemCount, sizeof cmd.ElemCount);
        }
    }
    return h;
}

}  // namespace

VideoStart::VideoStart() {
    // Stop signals are the game's own (StopSignal): they end the loop the same way in every runner.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A failure is told by the window's own start, which tries again.
    started_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

VideoStart::~VideoStart() {
    // SDL counts starts, so a failed start must not be paid back here: that would take away one
    // belonging to somebody else.
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

GameWindow::~GameWindow() {
    // Teardown runs against the order of Open. The painter deletes its OpenGL objects while their
    // context still exists, the SDL back end shuts down while the ImGui context it reads is there,
    // and the OpenGL context goes before its window.
    painter_.reset();
    soft_.reset();
    if (imgui_) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || gl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Opens with OpenGL first unless software is asked for. When the window or its context cannot be
// made, everything begun is undone and Open calls itself once with software set, so afterwards
// either painter_ or soft_ does the drawing.
std::string GameWindow::Open(const Options& options, FontSet* fonts) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return std::string("cannot start the video: ") + SDL_GetError();
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The painter draws flat triangles in list order and switches both tests off, so neither
    // buffer is needed.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    const Uint32 flags = (options.software ? 0u : static_cast<Uint32>(SDL_WINDOW_OPENGL)) |
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!options.software && window_) gl_ = SDL_GL_CreateContext(window_);
    if (!options.software && !gl_) {
        // No OpenGL 3.3 here (no driver, or an old one): the window is drawn in memory instead.
        fallback_ = std::string("no OpenGL 3.3 (") + SDL_GetError() + "): the window is drawn in software";
        // The window was made for OpenGL, so it cannot be kept: the second attempt makes one
        // without that flag.
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Options instead = options;
        // With this set the nested call cannot enter this branch again, so the retry happens at
        // most once.
        instead.software = true;
        const std::string why = fallback_;
        const std::string error = Open(instead, fonts);
        fallback_ = why;
        return error;
    }
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return std::string("cannot open the window: ") + SDL_GetError();
    }
    SDL_SetWindowMinimumSize(window_, 270, 480);
    if (gl_) {
        // The swap interval belongs to the current context, so the context is made current first.
        SDL_GL_MakeCurrent(window_, gl_);
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext(fonts ? fonts->atlas() : nullptr);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Draw lists may pass 65 536 vertices: the painters honour each command's vertex offset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    imgui_ = true;
    if (options.software) {
        // The window's own pixels (X shared memory), not a texture of an SDL renderer: SDL would
        // otherwise open a throw-away OpenGL context to see whose driver it is.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ImGui_ImplSDL2_InitForSDLRenderer(window_);
        soft_ = std::make_unique<SoftPainter>();
        return {};
    }
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    painter_ = std::make_unique<GlPainter>();
    // An error from here leaves the window open, so a caller must judge success by the returned
    // text and not by isOpen().
    return painter_->Init();
}

bool GameWindow::PollEvent(SDL_Event& event) {
    if (!SDL_PollEvent(&event)) return false;
    // ImGui's answer is ignored: the caller receives the event whether or not ImGui also made use
    // of it.
    ImGui_ImplSDL2_ProcessEvent(&event);
    return true;
}

bool GameWindow::WaitEvent(SDL_Event& event, int ms) {
    if (!SDL_WaitEventTimeout(&event, ms)) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    return true;
}

ImDrawList& GameWindow::BeginFrame(FontSet& fonts, float scale) {
    // The rebuild has to come before NewFrame, which locks the atlas until the frame ends.
    if (fonts.NeedsRebuild(scale)) fonts.Build(scale);
    // A new atlas (or none yet) becomes the font texture; its pixels are freed once uploaded.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (atlas.TexPixelsAlpha8 || !atlas.TexID) {
        if (soft_)
            soft_->UploadFonts(atlas);
        else
            painter_->UploadFonts(atlas);
    }
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    return *ImGui::GetBackgroundDrawList();
}

void GameWindow::RenderOnly() {
    ImGui::Render();
    // The back buffer or the software picture now holds a frame that was not shown. Forgetting the
    // digest makes the next EndFrame draw even if its picture equals the last one shown.
    shown_ = 0;
    Draw();
}

TextureStore& GameWindow::textures() {
    if (soft_) return *soft_;
    return GlTextures();
}

namespace {

// Packs a colour as 0xRRGGBB, rounding to the nearest step: {1, 0.5, 0} gives 255, 128 and 0, so
// 0xFF8000. Without the clamp, a component above 1 would spill into the channel beside it.
std::uint32_t Packed(const float c[3]) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

}  // namespace

void GameWindow::Draw() {
    if (soft_) {
        soft_->Render(*ImGui::GetDrawData(), Packed(clear_));
        return;
    }
    int w = 0, h = 0;
    // The viewport is in pixels, which outnumber the window's points on a high-density screen.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(clear_[0], clear_[1], clear_[2], 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    painter_->Render(*ImGui::GetDrawData());
}

void GameWindow::Present() {
    if (!soft_) {
        SDL_GL_SwapWindow(window_);
        return;
    }
    // The frame becomes the window's pixels (shared memory with the X server where it has it):
    // only the parts painted anew, unless the window lost its picture or changed its size.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // Returning before presentWhole_ is cleared keeps the request for a whole frame until a
    // surface is available.
    if (!surface) return;
    const int width = soft_->width(), height = soft_->height();
    const bool whole =
        presentWhole_ || surface != shownSurface_ || surface->w != width || surface->h != height;
    presentWhole_ = false;
    shownSurface_ = surface;
    const int bytes = surface->format->BytesPerPixel;
    auto copy = [&](int x, int y, int w, int h) {
        // Only the overlap with the surface is copied, as the window may have shrunk since the
        // frame was painted: 80 pixels from x = 500 on a surface 540 wide become 40.
        w = std::min(w, surface->w - x), h = std::min(h, surface->h - y);
        if (w <= 0 || h <= 0) return false;
        const std::uint32_t* from = soft_->pixels().data() +
                                    static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x);
        // Surface rows are stepped by pitch, which may exceed the visible width, while the
        // painter's rows are packed at four bytes a pixel.
        auto* to = static_cast<unsigned char*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(y) * surface->pitch + static_cast<std::ptrdiff_t>(x) * bytes;
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, from, width * 4, surface->format->format, to,
                          surface->pitch);
        return true;
    };
    if (whole) {
        if (copy(0, 0, width, height)) SDL_UpdateWindowSurface(window_);
        return;
    }
    std::vector<SDL_Rect> rects;
    for (const SoftPainter::Area& a : soft_->damage())
        if (copy(a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0))
            rects.push_back({a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0});
    // Without damage there is nothing to send, and the window keeps the picture it has.
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

bool GameWindow::EndFrame(bool force) {
    ImGui::Render();
    // The clear colour is not in the draw data, so it is added here. The weights tell channels
    // apart: pure red counts 1, green 2 and blue 4.
    const std::size_t digest =
        Digest(*ImGui::GetDrawData()) ^ std::hash<float>{}(clear_[0] + 2 * clear_[1] + 4 * clear_[2]);
    // ImGui::Render has already closed the frame, so leaving here still allows the next
    // BeginFrame.
    if (!force && digest == shown_) return false;
    shown_ = digest;
    // A whole frame asked for earlier stays asked for when this call is not forced; Present clears
    // the flag.
    presentWhole_ = presentWhole_ || force;
    Draw();
    Present();
    return true;
}

std::vector<unsigned char> GameWindow::ReadPixels(int& width, int& height) const {
    if (soft_) {
        width = soft_->width();
        height = soft_->height();
        std::vector<unsigned char> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        std::size_t i = 0;
        for (const std::uint32_t p : soft_->pixels()) {
            // Unpacks 0xRRGGBB into bytes: 0xFF8000 becomes 255, 128, 0, followed by full alpha.
            px[i++] = static_cast<unsigned char>(p >> 16);
            px[i++] = static_cast<unsigned char>(p >> 8);
            px[i++] = static_cast<unsigned char>(p);
            px[i++] = 255;
        }
        return px;
    }
    SDL_GL_GetDrawableSize(window_, &width, &height);
    std::vector<unsigned char> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the frame only until the swap, after which its contents are undefined,
    // so this must run between drawing and Present.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // OpenGL rows run bottom to top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> tmp(row);
    // Rows are swapped in pairs from the outside in. With height 5, rows 0 and 4 change places,
    // then 1 and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = px.data() + static_cast<std::size_t>(y) * row;
        unsigned char* b = px.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    // Blending may leave other values in the alpha channel, and the picture is meant to be opaque,
    // as in the software branch.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

int GameWindow::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int GameWindow::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

}  // namespace app
