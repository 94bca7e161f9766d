// Finds the content folder: the override, beside the installed program, or the source tree.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class ContentDir {
  public:
    // Picks the folder once: `override` when given, else <program dir>/content,
    // <program dir>/../share/wayfarer/content, then the source tree's content folder.
    // Returns an error message when none holds lang/en.json.
    static std::string Locate(const std::string& override = {});
    static const std::filesystem::path& Path();
    static std::filesystem::path File(const std::string& relative) { return Path() / relative; }
    static void Set(std::filesystem::path p);
};

}  // namespace engine
