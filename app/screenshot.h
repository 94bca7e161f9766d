// PNG files of rendered frames.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

class Screenshot {
  public:
    // Writes RGBA pixels (rows top to bottom) as a PNG; returns an error message, or empty.
    static std::string WritePng(const std::filesystem::path& file, int width, int height,
                                const std::vector<unsigned char>& rgba);
    // Reads a PNG as RGBA; empty pixels when it cannot be read.
    static std::vector<unsigned char> ReadPng(const std::filesystem::path& file, int& width, int& height);
};

}  // namespace app
