// Localisation: term -> text tables per language, loaded from content/lang/<language>.json.
//
// A text may hold named parameters as {NAME}; they are filled from the label's parameters.
// A term with no translation shows as the term itself.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Localization {
  public:
    static Localization& Instance();

    // Loads every <language>.json and <language>.<part>.json in `langDir` (parts merge into their
    // language, so each screen can keep its own terms); returns an error message, or empty.
    std::string LoadFolder(const std::filesystem::path& langDir);
    // Adds or replaces one language's table (used by tests).
    void SetTable(const std::string& language, std::unordered_map<std::string, std::string> table);

    const std::string& CurrentLanguage() const { return current_; }
    bool HasLanguage(const std::string& language) const { return tables_.contains(language); }
    void SetCurrentLanguage(const std::string& language);
    std::vector<std::string> Languages() const;

    std::optional<std::string> TryTranslate(const std::string& term) const;
    std::optional<std::string> TryTranslate(const std::string& term, const std::string& language) const;
    // The text of `term` with its parameters filled; the term itself when it has no translation.
    std::string Translate(const std::string& term,
                          const std::map<std::string, std::string>& params = {}) const;
    static std::string FillParameters(std::string text, const std::map<std::string, std::string>& params);

    // Raised on every language change so labels can tell they must redraw.
    unsigned revision() const { return revision_; }

  private:
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> tables_;
    std::string current_ = "en";
    unsigned revision_ = 0;
};

}  // namespace engine
