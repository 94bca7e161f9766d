// PNG writing and reading through stb.
#include "screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace app {

// Converts between PNG files and tightly packed RGBA buffers, four bytes a pixel, keeping no state
// between calls.
std::string Screenshot::WritePng(const std::filesystem::path& file, int width, int height,
                                 const std::vector<unsigned char>& rgba) {
    // The sign test comes first because a negative size would wrap when cast; a 2 x 3 frame needs
    // at least 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return "no frame to write";
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4))
        return "cannot write the screenshot " + file.string();
    return {};
}

std::vector<unsigned char> Screenshot::ReadPng(const std::filesystem::path& file, int& width, int& height) {
    int n = 0;
    // Requesting 4 channels makes stb convert to RGBA, so the copied length holds whatever channel
    // count n reports.
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &n, 4);
    if (!data) return {};
    std::vector<unsigned char> out(
        data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return out;
}

}  // namespace app
