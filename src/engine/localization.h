// Localisation: term -> text tables per language, loaded from content/lang/<language>.json.
//
// A text may hold named parameters as {NAME}; they are filled from the label's parameters.
// A text may also hold another term as {@TERM}: its translation, with the same parameters, so a
// sentence with two counts can give each its own plural forms.
// A term is a string, or a plural term: an object that names the parameter holding the count
// and gives one text per plural category of the language ("count", "one", "few", "many", "other";
// see PluralRules), e.g. {"count": "FIGHT", "one": "{FIGHT} fight", "other": "{FIGHT} fights"}.
// A term with no translation shows as the term itself.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/plural_rules.h"

namespace engine {

class Localization {
  public:
    struct Term {
        // The parameter whose value chooses the form; empty for a plain term.
        std::string count;
        // A plain term's text, or the forms of a plural term by category.
        std::map<PluralCategory, std::string> forms;

        // Every text of the term (one for a plain term).
        std::vector<std::string> Texts() const;
    };

    // The longest text a translation gives: far beyond any of the game's, and a bound on what
    // references repeated in a table can make (each may expand several times, four levels deep).
    static constexpr std::size_t kLongestTranslation = 64 * 1024;

    static Localization& Instance();

    // Loads every <language>.json and <language>.<part>.json in `langDir` (parts merge into their
    // language, so each screen can keep its own terms); returns an error message, or empty.
    std::string LoadFolder(const std::filesystem::path& langDir);
    // Adds or replaces one language's table (used by tests).
    void SetTable(const std::string& language, std::unordered_map<std::string, std::string> table);
    // Adds terms to a language from a JSON object in the content format (used by tests); returns an
    // error message, or empty.
    std::string AddTerms(const std::string& language, std::string_view json);

    const std::string& CurrentLanguage() const { return current_; }
    bool HasLanguage(const std::string& language) const { return tables_.contains(language); }
    void SetCurrentLanguage(const std::string& language);
    std::vector<std::string> Languages() const;
    // The terms of a language, sorted.
    std::vector<std::string> Terms(const std::string& language) const;
    const Term* Find(const std::string& term, const std::string& language) const;

    // The text of a term (of a plural term, its "other" form), unfilled.
    std::optional<std::string> TryTranslate(const std::string& term) const;
    std::optional<std::string> TryTranslate(const std::string& term, const std::string& language) const;
    // The text of `term` with its parameters filled and the plural form chosen by its count
    // parameter; the term itself when it has no translation.
    std::string Translate(const std::string& term,
                          const std::map<std::string, std::string>& params = {}) const;
    static std::string FillParameters(std::string text, const std::map<std::string, std::string>& params);

    // Raised on every language change so labels can tell they must redraw.
    unsigned revision() const { return revision_; }

  private:
    using Table = std::unordered_map<std::string, Term>;

    std::string Resolve(const Term& term, const std::string& language,
                        const std::map<std::string, std::string>& params, int depth) const;

    std::unordered_map<std::string, Table> tables_;
    std::string current_ = "en";
    unsigned revision_ = 0;
};

}  // namespace engine
