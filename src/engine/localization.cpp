// Translation tables.
#include "engine/localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

Localization& Localization::Instance() {
    static Localization l;
    return l;
}

std::string Localization::LoadFolder(const std::filesystem::path& langDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(langDir, ec)) return "no language folder at " + langDir.string();
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> loaded;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(langDir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        nlohmann::json j;
        try {
            in >> j;
        } catch (const std::exception& e) {
            return path.string() + ": not valid JSON: " + e.what();
        }
        if (!j.is_object()) return path.string() + ": expected an object of term -> text";
        // "en.explore.json" belongs to "en".
        const std::string stem = path.stem().string();
        const std::string language = stem.substr(0, stem.find('.'));
        auto& table = loaded[language];
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_string())
                return path.string() + ": term \"" + it.key() + "\": the text must be a string";
            if (table.contains(it.key()))
                return path.string() + ": term \"" + it.key() + "\" is already defined in another file";
            table[it.key()] = it.value().get<std::string>();
        }
    }
    if (loaded.empty()) return "no language files in " + langDir.string();
    for (auto& [language, table] : loaded) tables_[language] = std::move(table);
    ++revision_;
    return {};
}

void Localization::SetTable(const std::string& language, std::unordered_map<std::string, std::string> table) {
    tables_[language] = std::move(table);
    ++revision_;
}

void Localization::SetCurrentLanguage(const std::string& language) {
    if (current_ == language) return;
    current_ = language;
    ++revision_;
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> out;
    for (auto& [k, v] : tables_) out.push_back(k);
    return out;
}

std::optional<std::string> Localization::TryTranslate(const std::string& term) const {
    return TryTranslate(term, current_);
}

std::optional<std::string> Localization::TryTranslate(const std::string& term,
                                                      const std::string& language) const {
    auto t = tables_.find(language);
    if (t == tables_.end()) return std::nullopt;
    auto it = t->second.find(term);
    if (it == t->second.end()) return std::nullopt;
    return it->second;
}

std::string Localization::Translate(const std::string& term,
                                    const std::map<std::string, std::string>& params) const {
    auto text = TryTranslate(term);
    if (!text) {
        if (!term.empty()) Log::Once("term:" + current_ + ":" + term, "no translation for term " + term);
        return FillParameters(term, params);
    }
    return FillParameters(*text, params);
}

std::string Localization::FillParameters(std::string text, const std::map<std::string, std::string>& params) {
    if (params.empty() || text.find('{') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            const auto close = text.find('}', i + 1);
            if (close != std::string::npos) {
                auto it = params.find(text.substr(i + 1, close - i - 1));
                if (it != params.end()) {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace engine
