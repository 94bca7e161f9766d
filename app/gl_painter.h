// Paints ImGui's draw data with OpenGL 3.3. The font atlas is one single-channel texture read as
// white with the atlas's coverage as alpha: a quarter of the memory of the RGBA copy ImGui's own
// back end makes, and no conversion before the first frame.
#pragma once

#include <string>

struct ImDrawData;
struct ImFontAtlas;

namespace app {

class GlPainter {
  public:
    GlPainter() = default;
    // The context the painter was made in must still be current.
    ~GlPainter();
    GlPainter(const GlPainter&) = delete;
    GlPainter& operator=(const GlPainter&) = delete;

    // Compiles the program and makes the buffers in the current context; returns an error or empty.
    std::string Init();
    // Compiles and links the program in the current context and deletes it again: the first
    // shader of a process makes the compiler's tables, which later contexts share while one lives.
    static void CompileShaders();
    // Makes the atlas's pixels (built when they are not) the font texture, replacing the one
    // before under the same name, and frees them.
    void UploadFonts(ImFontAtlas& atlas);
    // Draws into the current frame buffer (of the draw data's display size times its scale).
    void Render(const ImDrawData& data);

  private:
    static std::string BuildProgram(unsigned& program);

    unsigned program_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0, font_ = 0;
    int projection_ = -1, texture_ = -1;
};

}  // namespace app
