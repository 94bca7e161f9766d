// ImGui draw data painted in memory. Coverage follows OpenGL's rules (a pixel is drawn when its
// centre is inside; an edge shared by two triangles draws its pixels once), so a picture here and
// through the OpenGL painter differ only by rounding and the mipmap blend.
#include "soft_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace app {
namespace {

using Level = SoftPainter::Level;
using Image = SoftPainter::Image;

struct Rgba {
    int r = 255, g = 255, b = 255, a = 255;
};

Rgba Unpack(ImU32 c) {
    return {static_cast<int>(c & 255), static_cast<int>(c >> 8 & 255), static_cast<int>(c >> 16 & 255),
            static_cast<int>(c >> 24 & 255)};
}

// v / 255, rounded, for v up to 255 * 255.
int Div255(int v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

inline Rgba Modulate(Rgba a, Rgba b) {
    if ((a.r & a.g & a.b & a.a) == 255) return b;
    return {Div255(a.r * b.r), Div255(a.g * b.g), Div255(a.b * b.b), Div255(a.a * b.a)};
}

// Source over destination, as glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) does.
inline void Blend(std::uint32_t& dst, Rgba c) {
    if (c.a <= 0) return;
    if (c.a >= 255) {
        dst = static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
        return;
    }
    const int ia = 255 - c.a;
    const int r = Div255(c.r * c.a + static_cast<int>(dst >> 16 & 255) * ia);
    const int g = Div255(c.g * c.a + static_cast<int>(dst >> 8 & 255) * ia);
    const int b = Div255(c.b * c.a + static_cast<int>(dst & 255) * ia);
    dst = static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// Bilinear reads of one mipmap level, clamped to its edges.
struct Sampler {
    const Level* level = nullptr;  // none: the untextured white
    bool coverage = false;

    // The level whose texels come nearest to one per pixel, for `rho` texels of the first level
    // per pixel.
    static Sampler For(const Image* image, float rho) {
        Sampler s;
        if (!image || image->levels.empty()) return s;
        s.coverage = image->coverage;
        int n = 0;
        if (rho > 1.f) n = static_cast<int>(std::floor(std::min(std::log2(rho), 64.f) + 0.5f));
        n = std::clamp(n, 0, static_cast<int>(image->levels.size()) - 1);
        s.level = &image->levels[static_cast<std::size_t>(n)];
        return s;
    }

    inline Rgba At(float u, float v) const {
        if (!level) return {};
        const int w = level->width, h = level->height;
        const float x = std::clamp(u * static_cast<float>(w) - 0.5f, 0.f, static_cast<float>(w - 1));
        const float y = std::clamp(v * static_cast<float>(h) - 0.5f, 0.f, static_cast<float>(h - 1));
        const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const int fx = static_cast<int>((x - static_cast<float>(x0)) * 256.f + 0.5f);
        const int fy = static_cast<int>((y - static_cast<float>(y0)) * 256.f + 0.5f);
        const int w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
        const std::uint8_t* t = level->texels.data();
        const int channels = coverage ? 1 : 4;
        auto texel = [&](int tx, int ty) {
            return t + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(tx)) *
                           static_cast<std::size_t>(channels);
        };
        const std::uint8_t* a = texel(x0, y0);
        // On a texel's centre (glyphs drawn at their size): that texel alone.
        if (fx == 0 && fy == 0) return coverage ? Rgba{255, 255, 255, a[0]} : Rgba{a[0], a[1], a[2], a[3]};
        const std::uint8_t *b = texel(x1, y0), *c = texel(x0, y1), *d = texel(x1, y1);
        auto mix = [&](int i) { return (a[i] * w00 + b[i] * w10 + c[i] * w01 + d[i] * w11 + 32768) >> 16; };
        if (coverage) return {255, 255, 255, mix(0)};
        return {mix(0), mix(1), mix(2), mix(3)};
    }
};

// A coordinate as a whole pixel, held to [lo, hi] before the conversion (which a coordinate out
// of an int's range would leave undefined).
int Pixel(float v, int lo, int hi) {
    if (!(v >= static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

// Pixels of the frame a draw command may touch.
using Clip = SoftPainter::Area;

struct Target {
    std::uint32_t* pixels;
    int width;
    std::uint32_t& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

struct Vertex {
    float x, y, u, v;
    Rgba c;
};

// An axis-aligned rectangle of one colour, its texture mapped along its sides.
void FillRect(const Target& t, const Clip& clip, Vertex lo, Vertex hi, const Image* image) {
    if (hi.x < lo.x) std::swap(lo.x, hi.x), std::swap(lo.u, hi.u);
    if (hi.y < lo.y) std::swap(lo.y, hi.y), std::swap(lo.v, hi.v);
    const int px0 = Pixel(std::ceil(lo.x - 0.5f), clip.x0, clip.x1);
    const int px1 = Pixel(std::ceil(hi.x - 0.5f), clip.x0, clip.x1);
    const int py0 = Pixel(std::ceil(lo.y - 0.5f), clip.y0, clip.y1);
    const int py1 = Pixel(std::ceil(hi.y - 0.5f), clip.y0, clip.y1);
    if (px0 >= px1 || py0 >= py1) return;
    const float dudx = (hi.u - lo.u) / (hi.x - lo.x), dvdy = (hi.v - lo.v) / (hi.y - lo.y);
    if (!image || (lo.u == hi.u && lo.v == hi.v)) {
        const Rgba c = Modulate(lo.c, Sampler::For(image, 0).At(lo.u, lo.v));
        if (c.a <= 0) return;
        const auto opaque = static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
        for (int y = py0; y < py1; ++y) {
            std::uint32_t* row = &t.at(px0, y);
            if (c.a >= 255)
                std::fill(row, row + (px1 - px0), opaque);
            else
                for (int x = 0; x < px1 - px0; ++x) Blend(row[x], c);
        }
        return;
    }
    const Level& first = image->levels.front();
    const Sampler s = Sampler::For(image, std::max(std::abs(dudx) * static_cast<float>(first.width),
                                                   std::abs(dvdy) * static_cast<float>(first.height)));
    for (int y = py0; y < py1; ++y) {
        const float v = lo.v + (static_cast<float>(y) + 0.5f - lo.y) * dvdy;
        for (int x = px0; x < px1; ++x) {
            const float u = lo.u + (static_cast<float>(x) + 0.5f - lo.x) * dudx;
            Blend(t.at(x, y), Modulate(lo.c, s.At(u, v)));
        }
    }
}

// Any triangle: colour and texture coordinates interpolated across it.
void FillTriangle(const Target& t, const Clip& clip, Vertex p0, Vertex p1, Vertex p2, const Image* image) {
    float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    if (area == 0.f || !std::isfinite(area)) return;
    if (area < 0.f) std::swap(p1, p2), area = -area;
    const Vertex* p[3] = {&p0, &p1, &p2};
    // Edge i runs between the two other vertices: E(x, y) = A x + B y + C, positive inside, and
    // equal to the area at vertex i. A pixel centre on an edge belongs to the one triangle of the
    // two sharing it for which the edge runs one way (A > 0, or A = 0 and B > 0).
    float A[3], B[3], C[3];
    bool tie[3];
    for (int i = 0; i < 3; ++i) {
        const Vertex& a = *p[(i + 1) % 3];
        const Vertex& b = *p[(i + 2) % 3];
        A[i] = -(b.y - a.y);
        B[i] = b.x - a.x;
        C[i] = -(A[i] * a.x + B[i] * a.y);
        tie[i] = A[i] > 0.f || (A[i] == 0.f && B[i] > 0.f);
    }
    const float minX = std::min({p0.x, p1.x, p2.x}), maxX = std::max({p0.x, p1.x, p2.x});
    const float minY = std::min({p0.y, p1.y, p2.y}), maxY = std::max({p0.y, p1.y, p2.y});
    const int px0 = Pixel(std::floor(minX), clip.x0, clip.x1);
    const int px1 = Pixel(std::ceil(maxX) + 1.f, clip.x0, clip.x1);
    const int py0 = Pixel(std::floor(minY), clip.y0, clip.y1);
    const int py1 = Pixel(std::ceil(maxY) + 1.f, clip.y0, clip.y1);
    if (px0 >= px1 || py0 >= py1) return;

    const bool oneColour = p0.c.r == p1.c.r && p0.c.g == p1.c.g && p0.c.b == p1.c.b && p0.c.a == p1.c.a &&
                           p0.c.r == p2.c.r && p0.c.g == p2.c.g && p0.c.b == p2.c.b && p0.c.a == p2.c.a;
    const bool oneTexel = !image || (p0.u == p1.u && p0.u == p2.u && p0.v == p1.v && p0.v == p2.v);
    // Texture coordinates are linear across the triangle: one mipmap level serves all of it.
    Sampler s = Sampler::For(image, 0);
    if (!oneTexel) {
        const Level& first = image->levels.front();
        float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
        for (int i = 0; i < 3; ++i) {
            dudx += A[i] * p[i]->u, dudy += B[i] * p[i]->u;
            dvdx += A[i] * p[i]->v, dvdy += B[i] * p[i]->v;
        }
        const float w = static_cast<float>(first.width) / area, h = static_cast<float>(first.height) / area;
        s = Sampler::For(image, std::max(std::hypot(dudx * w, dvdx * h), std::hypot(dudy * w, dvdy * h)));
    }
    const Rgba texel = s.At(p0.u, p0.v), flat = Modulate(p0.c, texel);
    const float inv = 1.f / area;

    for (int y = py0; y < py1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        float K[3];
        for (int i = 0; i < 3; ++i) K[i] = B[i] * cy + C[i];
        auto edge = [&](int i, int x) { return A[i] * (static_cast<float>(x) + 0.5f) + K[i]; };
        auto inside = [&](int x) {
            for (int i = 0; i < 3; ++i) {
                const float e = edge(i, x);
                if (e < 0.f || (e == 0.f && !tie[i])) return false;
            }
            return true;
        };
        // The row's span from where each edge crosses it, widened a pixel and then trimmed by the
        // exact test: a triangle is convex, so all between the span's ends is inside.
        float lo = static_cast<float>(px0), hi = static_cast<float>(px1);
        for (int i = 0; i < 3; ++i) {
            if (A[i] > 0.f) lo = std::max(lo, -K[i] / A[i] - 0.5f);
            if (A[i] < 0.f) hi = std::min(hi, -K[i] / A[i] - 0.5f);
        }
        if (!(lo <= hi + 1.f)) continue;
        int x0 = Pixel(std::floor(lo) - 1.f, px0, px1);
        int x1 = Pixel(std::ceil(hi) + 2.f, px0, px1);
        while (x0 < x1 && !inside(x0)) ++x0;
        while (x1 > x0 && !inside(x1 - 1)) --x1;
        if (x0 >= x1) continue;
        std::uint32_t* row = &t.at(0, y);
        if (oneColour && oneTexel) {
            if (flat.a >= 255)
                std::fill(row + x0, row + x1,
                          static_cast<std::uint32_t>(flat.r << 16 | flat.g << 8 | flat.b));
            else
                for (int x = x0; x < x1; ++x) Blend(row[x], flat);
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const float w0 = edge(0, x) * inv, w1 = edge(1, x) * inv, w2 = edge(2, x) * inv;
            Rgba c = p0.c;
            if (!oneColour) {
                auto mix = [&](int a, int b, int d) {
                    return std::clamp(
                        static_cast<int>(static_cast<float>(a) * w0 + static_cast<float>(b) * w1 +
                                         static_cast<float>(d) * w2 + 0.5f),
                        0, 255);
                };
                c = {mix(p0.c.r, p1.c.r, p2.c.r), mix(p0.c.g, p1.c.g, p2.c.g), mix(p0.c.b, p1.c.b, p2.c.b),
                     mix(p0.c.a, p1.c.a, p2.c.a)};
            }
            if (oneTexel) {
                Blend(row[x], Modulate(c, texel));
            } else {
                const float u = p0.u * w0 + p1.u * w1 + p2.u * w2, v = p0.v * w0 + p1.v * w1 + p2.v * w2;
                Blend(row[x], Modulate(c, s.At(u, v)));
            }
        }
    }
}

}  // namespace

std::uintptr_t SoftPainter::Make(std::vector<RgbaBitmap> levels) {
    if (levels.empty() || levels.front().empty()) return 0;
    auto image = std::make_unique<Image>();
    for (RgbaBitmap& b : levels) {
        if (b.empty() ||
            b.pixels.size() < static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4)
            break;
        image->levels.push_back({b.width, b.height, std::move(b.pixels)});
    }
    const std::uintptr_t id = next_++;
    images_[id] = std::move(image);
    return id;
}

void SoftPainter::Free(std::uintptr_t id) {
    images_.erase(id);
}

void SoftPainter::UploadFonts(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    if (font_) images_.erase(font_);
    auto image = std::make_unique<Image>();
    image->coverage = true;
    image->levels.push_back(
        {width, height,
         std::vector<std::uint8_t>(
             pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height))});
    font_ = next_++;
    images_[font_] = std::move(image);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(font_));
    atlas.ClearTexData();
}

namespace {

// A 64-bit mix of a primitive's vertices, clip box and texture.
std::uint64_t Mix(std::uint64_t h, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
    return h;
}

bool Overlap(const Clip& a, const Clip& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

Clip Intersect(const Clip& a, const Clip& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace

void SoftPainter::Render(const ImDrawData& data, std::uint32_t clear) {
    clear &= 0xffffff;
    const int width = std::max(0, static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x));
    const int height = std::max(0, static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y));
    // Only what changed is painted again: the frame of the last call is kept, and a new size or
    // colour underneath starts it afresh.
    const bool afresh = width != width_ || height != height_ || clear != clear_ || marks_.empty();
    width_ = width, height_ = height, clear_ = clear;
    if (afresh) frame_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), clear);
    damage_.clear();
    if (width_ == 0 || height_ == 0) {
        marks_.clear();
        return;
    }
    const ImVec2 origin = data.DisplayPos, scale = data.FramebufferScale;
    auto vertex = [&](const ImDrawVert& v) {
        return Vertex{(v.pos.x - origin.x) * scale.x, (v.pos.y - origin.y) * scale.y, v.uv.x, v.uv.y,
                      Unpack(v.col)};
    };

    // The frame's primitives in drawing order, each with the pixels it may touch.
    std::vector<Primitive>& prims = primitives_;
    prims.clear();
    std::vector<Mark>& marks = nextMarks_;
    marks.clear();
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // The scissor box of the OpenGL painter, in rows from the top.
            // Held far outside the frame first, so that the conversions below are defined.
            auto held = [](float v) { return std::clamp(v, -1e6f, 1e6f); };
            const float lx = held((cmd.ClipRect.x - origin.x) * scale.x),
                        ly = held((cmd.ClipRect.y - origin.y) * scale.y);
            const float hx = held((cmd.ClipRect.z - origin.x) * scale.x),
                        hy = held((cmd.ClipRect.w - origin.y) * scale.y);
            if (!(hx > lx && hy > ly)) continue;
            Clip clip;
            clip.x0 = static_cast<int>(lx);
            clip.x1 = clip.x0 + static_cast<int>(hx - lx);
            clip.y1 = height_ - static_cast<int>(static_cast<float>(height_) - hy);
            clip.y0 = clip.y1 - static_cast<int>(hy - ly);
            clip.x0 = std::max(clip.x0, 0), clip.y0 = std::max(clip.y0, 0);
            clip.x1 = std::min(clip.x1, width_), clip.y1 = std::min(clip.y1, height_);
            if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) continue;
            const auto texture = reinterpret_cast<std::uintptr_t>(cmd.GetTexID());
            const auto found = images_.find(texture);
            const Image* image = found == images_.end() ? nullptr : found->second.get();

            const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
            const ImDrawVert* vtx = list.VtxBuffer.Data + cmd.VtxOffset;
            const auto count = static_cast<std::size_t>(cmd.ElemCount);
            for (std::size_t i = 0; i + 3 <= count;) {
                Primitive p{&vtx[idx[i]], &vtx[idx[i + 1]], &vtx[idx[i + 2]], nullptr, image, clip, {}};
                const ImDrawVert &a = *p.a, &b = *p.b, &c = *p.c;
                // ImGui's rectangles, images and glyphs: (a, b, c) and (a, c, d), sides along the axes.
                if (i + 6 <= count && idx[i + 3] == idx[i] && idx[i + 4] == idx[i + 2]) {
                    const ImDrawVert& d = vtx[idx[i + 5]];
                    if (a.pos.y == b.pos.y && b.pos.x == c.pos.x && c.pos.y == d.pos.y &&
                        d.pos.x == a.pos.x && a.uv.y == b.uv.y && b.uv.x == c.uv.x && c.uv.y == d.uv.y &&
                        d.uv.x == a.uv.x && a.col == b.col && a.col == c.col && a.col == d.col &&
                        a.pos.x != b.pos.x && a.pos.y != d.pos.y)
                        p.d = &d;
                }
                i += p.d ? 6 : 3;
                const Vertex va = vertex(a), vb = vertex(b), vc = vertex(c);
                const float minX = std::min({va.x, vb.x, vc.x}), maxX = std::max({va.x, vb.x, vc.x});
                const float minY = std::min({va.y, vb.y, vc.y}), maxY = std::max({va.y, vb.y, vc.y});
                if (!(minX <= maxX && minY <= maxY)) continue;  // not a number
                const Clip bounds{Pixel(std::floor(minX), -1, width_), Pixel(std::floor(minY), -1, height_),
                                  Pixel(std::ceil(maxX), -1, width_) + 1,
                                  Pixel(std::ceil(maxY), -1, height_) + 1};
                p.box = Intersect(bounds, clip);
                if (p.box.x0 >= p.box.x1 || p.box.y0 >= p.box.y1) continue;
                std::uint64_t h = 0xcbf29ce484222325ULL;
                h = Mix(h, p.a, sizeof(ImDrawVert));
                h = Mix(h, p.b, sizeof(ImDrawVert));
                h = Mix(h, p.c, sizeof(ImDrawVert));
                if (p.d) h = Mix(h, p.d, sizeof(ImDrawVert));
                h = Mix(h, &clip, sizeof clip);
                h = Mix(h, &texture, sizeof texture);
                prims.push_back(p);
                marks.push_back({h, p.box});
            }
        }
    }

    // What changed: the primitives of either frame outside a common sequence of the two. Every
    // pixel outside them is covered by the same primitives in the same order as before.
    constexpr int kTile = 16;
    const int tilesX = (width_ + kTile - 1) / kTile, tilesY = (height_ + kTile - 1) / kTile;
    std::vector<unsigned char>& dirty = dirty_;
    dirty.assign(static_cast<std::size_t>(tilesX) * static_cast<std::size_t>(tilesY), afresh ? 1 : 0);
    auto touch = [&](const Clip& box) {
        for (int ty = box.y0 / kTile; ty <= (box.y1 - 1) / kTile && ty < tilesY; ++ty)
            for (int tx = box.x0 / kTile; tx <= (box.x1 - 1) / kTile && tx < tilesX; ++tx)
                dirty[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tilesX) +
                      static_cast<std::size_t>(tx)] = 1;
    };
    if (!afresh) {
        constexpr std::size_t kLookAhead = 64;
        std::size_t i = 0, j = 0;
        while (i < marks_.size() && j < marks.size()) {
            if (marks_[i].hash == marks[j].hash) {
                ++i, ++j;
                continue;
            }
            // New primitives before the old one, or old ones gone before the new one.
            std::size_t inserted = 0, removed = 0;
            for (std::size_t k = 1; k <= kLookAhead && !inserted && !removed; ++k) {
                if (j + k < marks.size() && marks[j + k].hash == marks_[i].hash)
                    inserted = k;
                else if (i + k < marks_.size() && marks_[i + k].hash == marks[j].hash)
                    removed = k;
            }
            if (inserted) {
                for (std::size_t k = 0; k < inserted; ++k) touch(marks[j + k].box);
                j += inserted;
            } else if (removed) {
                for (std::size_t k = 0; k < removed; ++k) touch(marks_[i + k].box);
                i += removed;
            } else {
                touch(marks_[i++].box);
                touch(marks[j++].box);
            }
        }
        for (; i < marks_.size(); ++i) touch(marks_[i].box);
        for (; j < marks.size(); ++j) touch(marks[j].box);
    }
    // The two lists trade places, so neither is allocated again.
    marks_.swap(marks);

    // The dirty tiles as rectangles: runs along each row of tiles, joined with the same run below.
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX;) {
            const std::size_t row = static_cast<std::size_t>(ty) * static_cast<std::size_t>(tilesX);
            if (!dirty[row + static_cast<std::size_t>(tx)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tilesX && dirty[row + static_cast<std::size_t>(end)]) ++end;
            const Clip r{tx * kTile, ty * kTile, std::min(end * kTile, width_),
                         std::min((ty + 1) * kTile, height_)};
            bool joined = false;
            for (Clip& d : damage_)
                if (d.x0 == r.x0 && d.x1 == r.x1 && d.y1 == r.y0) {
                    d.y1 = r.y1;
                    joined = true;
                    break;
                }
            if (!joined) damage_.push_back(r);
            tx = end;
        }
    }

    const Target target{frame_.data(), width_};
    for (const Clip& area : damage_) {
        for (int y = area.y0; y < area.y1; ++y)
            std::fill(&target.at(area.x0, y), &target.at(area.x0, y) + (area.x1 - area.x0), clear);
        for (const Primitive& p : prims) {
            if (!Overlap(p.box, area)) continue;
            const Clip clip = Intersect(p.clip, area);
            if (p.d)
                FillRect(target, clip, vertex(*p.a), vertex(*p.c), p.image);
            else
                FillTriangle(target, clip, vertex(*p.a), vertex(*p.b), vertex(*p.c), p.image);
        }
    }
}

}  // namespace app
