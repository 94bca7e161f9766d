// Starts the OpenGL driver early. Loading it (for a software renderer, with its shader compiler)
// is the longest part of opening the window; done on a thread over an X display connection of its
// own, it overlaps the rest of the launch, and the window's own start finds the driver loaded. A
// small context of the thread compiles the window's shaders once, so that the compiler's tables
// are made there too.
#pragma once

#include <future>
#include <thread>

namespace app {

class GlDriverWarmUp {
  public:
    // Does nothing without an X display (or with SDL told to use another), or when Xlib or GLX
    // cannot be found.
    GlDriverWarmUp();
    // Lets the thread end its context and close its connection: call once the window's context
    // exists and has compiled its shaders, so the driver and the tables stay in between.
    void Release();
    // Releases the thread and waits for it.
    ~GlDriverWarmUp();
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

  private:
    void WarmUp();
    void EndWarmUp();

    void* xlib_ = nullptr;
    void* glx_ = nullptr;
    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned long pbuffer_ = 0;  // the context's drawable
    std::promise<void> released_;
    bool releasedOnce_ = false;
    std::thread thread_;
};

}  // namespace app
