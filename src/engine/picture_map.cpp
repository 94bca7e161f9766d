// Picture map loading and lookup.
#include "engine/picture_map.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {
namespace {

// Accepts only a # with six or eight characters after it. The length test comes first, so reading
// s[0] is valid even for an empty string, and `out` keeps its old value when the result is false.
bool parseColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    try {
        const auto v = std::stoul(s.substr(1), nullptr, 16);
        if (s.size() == 7) {
            out = Color::Hex(static_cast<std::uint32_t>(v));
        } else {
            // The last two digits are the alpha. For "#ff000080" the shift leaves 0xff0000 as the
            // colour and the mask leaves 0x80, so alpha is 128 / 255, about 0.5.
            out = Color::Hex(static_cast<std::uint32_t>(v >> 8), static_cast<float>(v & 0xff) / 255.f);
        }
    } catch (...) {
        // std::stoul throws when no hex digit follows the #; turning that into false lets Load
        // name the entry in its message.
        return false;
    }
    return true;
}

}  // namespace

PictureMap& PictureMap::Instance() {
    static PictureMap m;
    return m;
}

std::string PictureMap::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return file.string() + ": cannot be read";
    nlohmann::json j;
    try {
        in >> j;
    } catch (const std::exception& e) {
        return file.string() + ": not valid JSON: " + e.what();
    }
    if (!j.is_object()) return file.string() + ": expected an object of path -> picture";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string where = file.string() + ": entry \"" + it.key() + "\": ";
        const auto& v = it.value();
        // Tested before the value's type, so a comment entry may hold any JSON value.
        if (it.key().starts_with("_")) continue;  // comments
        Picture p;
        if (v.is_string()) {
            p.emoji = v.get<std::string>();
        } else if (v.is_object()) {
            for (auto m = v.begin(); m != v.end(); ++m) {
                if (!m.value().is_string()) return where + "\"" + m.key() + "\" must be a string";
                const auto s = m.value().get<std::string>();
                if (m.key() == "emoji")
                    p.emoji = s;
                else if (m.key() == "file")
                    p.file = s;
                else if (m.key() == "tint") {
                    if (!parseColor(s, p.tint)) return where + "tint must be #rrggbb or #rrggbbaa";
                } else if (m.key() == "background") {
                    if (!parseColor(s, p.background))
                        return where + "background must be #rrggbb or #rrggbbaa";
                } else {
                    return where + "unknown key \"" + m.key() + "\"";
                }
            }
        } else {
            return where + "expected an emoji text or an object";
        }
        // Checked after both forms, so an empty string and an object with only a tint are refused
        // alike.
        if (p.emoji.empty() && p.file.empty()) return where + "needs an emoji or a file";
        // Entries are stored as they are read, so those before a faulty one stay in the map when
        // Load returns an error.
        Set(it.key(), std::move(p));
    }
    return {};
}

std::string PictureMap::LoadFolder(const std::filesystem::path& contentDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields an empty range instead of an
    // exception and ends in the "missing" message below.
    for (const auto& e : std::filesystem::directory_iterator(contentDir, ec)) {
        const auto name = e.path().filename().string();
        if (name == "pictures.json" || (name.starts_with("pictures.") && name.ends_with(".json")))
            files.push_back(e.path());
    }
    if (files.empty()) return (contentDir / "pictures.json").string() + ": missing";
    // Directory order is unspecified, and a later file replaces equal paths of an earlier one.
    // Sorting fixes who wins: pictures.a.json loads before pictures.json, pictures.z.json after
    // it.
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        if (auto err = Load(f); !err.empty()) return err;
    return {};
}

void PictureMap::Set(const std::string& path, Picture picture) {
    if (!path.empty() && path.back() == '/') {
        // Drops the former entry of this folder, so each prefix occurs once and the new picture
        // takes effect.
        std::erase_if(prefixes_, [&](const auto& e) { return e.first == path; });
        prefixes_.emplace_back(path, std::move(picture));
        // Resolve takes the first match, so "Items/Sword/" has to stand before "Items/".
        std::stable_sort(prefixes_.begin(), prefixes_.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    } else {
        exact_[path] = std::move(picture);
    }
}

// The result points into the map's own storage; a later Set of a folder entry can move prefixes_
// and leave it dangling.
const Picture* PictureMap::Resolve(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (auto it = exact_.find(path); it != exact_.end()) return &it->second;
    for (const auto& [prefix, pic] : prefixes_)
        if (path.starts_with(prefix)) return &pic;
    // Has comes through here as well, so merely asking about an unknown path logs it.
    Log::Once("picture:" + path, "no picture for " + path);
    return nullptr;
}

std::vector<std::string> PictureMap::Paths() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : exact_) out.push_back(k);
    for (const auto& [k, v] : prefixes_) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
