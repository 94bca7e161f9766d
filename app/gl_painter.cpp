// ImGui draw data through one OpenGL 3.3 program, with the blending, clipping and shaders of
// ImGui's own OpenGL 3 back end (the same sources, so a shader cache made by either serves both).
#define GL_GLEXT_PROTOTYPES 1
#include "gl_painter.h"

#include <SDL_opengl.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

namespace app {
namespace {

// Moves positions to clip space and hands colour and texture coordinates on. Init looks up the
// uniform and the inputs by these names, so a renaming must be made in both places.
constexpr const char* kVertexShader =
    "#version 330 core\n"
    "uniform mat4 ProjMtx;\n"
    "in vec2 Position;\n"
    "in vec2 UV;\n"
    "in vec4 Color;\n"
    "out vec2 Frag_UV;\n"
    "out vec4 Frag_Color;\n"
    "void main()\n"
    "{\n"
    "    Frag_UV = UV;\n"
    "    Frag_Color = Color;\n"
    "    gl_Position = ProjMtx * vec4(Position.xy,0,1);\n"
    "}\n";

// Multiplies the vertex colour by the texel. A font texel reads as white with coverage as alpha,
// so text takes the vertex colour and the glyph only thins its opacity; pictures use the same
// path.
constexpr const char* kFragmentShader =
    "#version 330 core\n"
    "uniform sampler2D Texture;\n"
    "in vec2 Frag_UV;\n"
    "in vec4 Frag_Color;\n"
    "out vec4 Out_Color;\n"
    "void main()\n"
    "{\n"
    "    Out_Color = Frag_Color * texture(Texture, Frag_UV.st);\n"
    "}\n";

// Returns an empty string on success, otherwise the compiler's log, cut to 1023 characters by the
// buffer.
std::string Compile(GLuint shader, const char* source) {
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}

}  // namespace

// Names still at zero are skipped, so a painter that was never initialised makes no OpenGL call
// here.
GlPainter::~GlPainter() {
    if (font_) glDeleteTextures(1, &font_);
    if (vertices_) glDeleteBuffers(1, &vertices_);
    if (indices_) glDeleteBuffers(1, &indices_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// The program name is handed out even when building fails, so the caller owns it in both cases:
// Init leaves it to the destructor and CompileShaders deletes it at once.
std::string GlPainter::BuildProgram(unsigned& program) {
    const GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    std::string error = Compile(vs, kVertexShader);
    // The fragment shader is compiled only after the vertex shader succeeded, so the message tells
    // the first failure.
    if (error.empty()) error = Compile(fs, kFragmentShader);
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached would survive its deletion until the program goes. Detached first,
    // both are freed now, and the linked program keeps its own code.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // The link status is tested as well, since a shader can fail with an empty log and linking can
    // fail after two good compiles.
    if (!error.empty() || !linked) return "cannot build the drawing shaders: " + error;
    return {};
}

void GlPainter::CompileShaders() {
    unsigned program = 0;
    // The error is dropped on purpose: this run only warms the compiler, and Init builds the
    // program again and reports for itself.
    BuildProgram(program);
    glDeleteProgram(program);
}

std::string GlPainter::Init() {
    if (std::string error = BuildProgram(program_); !error.empty()) return error;
    projection_ = glGetUniformLocation(program_, "ProjMtx");
    texture_ = glGetUniformLocation(program_, "Texture");
    // The shader source fixes no locations, so they are asked of the linked program.
    const auto position = static_cast<GLuint>(glGetAttribLocation(program_, "Position"));
    const auto uv = static_cast<GLuint>(glGetAttribLocation(program_, "UV"));
    const auto color = static_cast<GLuint>(glGetAttribLocation(program_, "Color"));

    // The vertex layout and both buffers are the array object's: bound once, refilled each frame.
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    // The array object must be bound before the index buffer and the attributes, because it
    // records both.
    glBindVertexArray(vao_);
    // This binding is state of the context, not of the array object. The attribute calls below
    // capture it, and Render fills the vertex buffer through it without binding it again.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glEnableVertexAttribArray(position);
    glEnableVertexAttribArray(uv);
    glEnableVertexAttribArray(color);
    // With a buffer bound, OpenGL takes the pointer argument as a byte offset into that buffer.
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          offset(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(uv, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), offset(offsetof(ImDrawVert, uv)));
    // Colours are four bytes, normalised on reading, so 255 arrives in the shader as 1.0.
    glVertexAttribPointer(color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          offset(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return {};
}

void GlPainter::UploadFonts(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    // The name is made once and reused, so a rebuilt atlas replaces the image without leaving the
    // old texture behind.
    if (!font_) glGenTextures(1, &font_);
    glBindTexture(GL_TEXTURE_2D, font_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coverage is read as the alpha of white, as ImGui's RGBA copy of the atlas holds it.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Rows are packed at one byte a texel. The default alignment of 4 would expect padding after a
    // row whose width is not a multiple of 4 and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // The texture id is the OpenGL name itself, which Render casts back when it binds.
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(font_)));
    // With the pixels gone and the id set, BeginFrame sees nothing to upload until the next
    // rebuild.
    atlas.ClearTexData();
}

void GlPainter::Render(const ImDrawData& data) {
    const int width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    // A minimised window can have no area, and the projection below divides by the display size.
    if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour is blended by source alpha. The separate alpha factors keep an opaque target opaque:
    // a + 1 * (1 - a) is 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Maps the display rectangle to clip space with y turned over, stored column by column. At 540
    // by 960 from the origin, x = 270 gives 1 - 1 = 0, y = 0 gives 1 (the top) and y = 960 gives
    // -2 + 1 = -1.
    const float projection[4][4] = {
        {2.f / (r - l), 0, 0, 0},
        {0, 2.f / (t - b), 0, 0},
        {0, 0, -1.f, 0},
        {(r + l) / (l - r), (t + b) / (b - t), 0, 1.f},
    };
    glUseProgram(program_);
    glUniform1i(texture_, 0);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, &projection[0][0]);
    glActiveTexture(GL_TEXTURE0);
    // A sampler object left on this unit would override the filters set on the textures.
    glBindSampler(0, 0);
    glBindVertexArray(vao_);
    const ImVec2 origin = data.DisplayPos, scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Giving the buffer a new store for each list lets the driver keep the old data for draws
        // still waiting.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx), list.IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // The game's lists carry no callbacks.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const ImVec2 lo((cmd.ClipRect.x - origin.x) * scale.x, (cmd.ClipRect.y - origin.y) * scale.y);
            const ImVec2 hi((cmd.ClipRect.z - origin.x) * scale.x, (cmd.ClipRect.w - origin.y) * scale.y);
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            // The scissor box counts from the bottom left, ImGui from the top left: in a height of
            // 960, a clip from 100 to 300 starts at 660 and is 200 high.
            glScissor(static_cast<int>(lo.x), static_cast<int>(static_cast<float>(height) - hi.y),
                      static_cast<int>(hi.x - lo.x), static_cast<int>(hi.y - lo.y));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // The vertex offset is added to each index, so 16-bit indices reach beyond 65 535:
            // index 5 with offset 70 000 reads vertex 70 005. The index offset counts indices and
            // is turned into bytes.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    glBindVertexArray(0);
    // The next frame's clear fills the whole window.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace app
