// The picture map: resource paths of the content -> a colour emoji (with a tint) or an image file.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/layout.h"

namespace engine {

struct Picture {
    std::string emoji;  // UTF-8 text of one emoji; empty when `file` is used
    std::string file;   // image file under the content folder
    Color tint{1, 1, 1, 1};
    Color background{0, 0, 0, 0};  // optional plate drawn behind the emoji
};

class PictureMap {
  public:
    static PictureMap& Instance();

    // Loads content/pictures.json; returns an error message naming the entry, or empty.
    std::string Load(const std::filesystem::path& file);
    // Loads pictures.json and every pictures.<part>.json of the content folder.
    std::string LoadFolder(const std::filesystem::path& contentDir);
    void Set(const std::string& path, Picture picture);

    // The picture of a resource path: an exact entry, else the longest folder prefix entry
    // ("InventoryItems/1.Common/Sword/" covers every common sword). Null (logged once) when none.
    const Picture* Resolve(const std::string& path) const;
    bool Has(const std::string& path) const { return Resolve(path) != nullptr; }
    std::vector<std::string> Paths() const;

  private:
    std::unordered_map<std::string, Picture> exact_;
    std::vector<std::pair<std::string, Picture>> prefixes_;  // longest first
};

}  // namespace engine
