// Translation tables.
#include "engine/localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {
namespace {

// A reference to another term may nest this deep; deeper (or circular) ones stay as written.
constexpr int kMaxReferenceDepth = 4;

// The emptiness test is needed because all_of accepts an empty range. FIGHT_2 passes, while fight
// fails on its small letters.
bool isParameterName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string categoryList(const std::string& language) {
    std::string out;
    for (auto c : PluralRules::Categories(language))
        out += (out.empty() ? "" : ", ") + std::string(PluralRules::Name(c));
    return out;
}

// One entry of a language file: a string, or an object of plural forms. Returns the fault, or empty.
std::string parseTerm(const nlohmann::json& value, const std::string& language, Localization::Term& out) {
    // Starts from a blank term, so a plain string leaves count empty, which Resolve takes to mean
    // that no plural form has to be chosen. After a fault the term may be half filled; both
    // callers then drop it.
    out = {};
    if (value.is_string()) {
        // A plain text is kept as the Other form, so the lookups in Resolve and TryTranslate need
        // no separate case for it.
        out.forms[PluralCategory::Other] = value.get<std::string>();
        return {};
    }
    if (!value.is_object()) return "the text must be a string, or an object of plural forms";
    const auto count = value.find("count");
    if (count == value.end() || !count->is_string() || !isParameterName(count->get<std::string>()))
        return "a plural term needs \"count\": the name of the parameter that holds the count";
    out.count = count->get<std::string>();
    const auto needed = PluralRules::Categories(language);
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.key() == "count") continue;
        const auto category = PluralRules::FromName(it.key());
        // Refusing forms the language lacks here, and missing ones after the loop, leaves a plural
        // term with exactly the categories of its language.
        if (!category || std::find(needed.begin(), needed.end(), *category) == needed.end())
            return "\"" + it.key() + "\" is not a plural form of " + language + " (" +
                   categoryList(language) + ")";
        if (!it.value().is_string()) return "the form \"" + it.key() + "\" must be a string";
        out.forms[*category] = it.value().get<std::string>();
    }
    for (auto c : needed)
        if (!out.forms.contains(c))
            return std::string("needs the form \"") + PluralRules::Name(c) + "\" for " + language + " (" +
                   categoryList(language) + ")";
    return {};
}

}  // namespace

std::vector<std::string> Localization::Term::Texts() const {
    std::vector<std::string> out;
    for (const auto& [category, text] : forms) out.push_back(text);
    return out;
}

Localization& Localization::Instance() {
    // Built on the first call and shared by every later caller.
    static Localization l;
    return l;
}

// Collects all files into local tables first, so a fault in any of them returns with tables_ and
// revision_ untouched. On success each language found replaces its old table whole, including
// terms added by AddTerms; languages without a file here keep theirs.
std::string Localization::LoadFolder(const std::filesystem::path& langDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(langDir, ec)) return "no language folder at " + langDir.string();
    std::unordered_map<std::string, Table> loaded;
    // The file of each term per language: a term defined twice names both files, either may be at fault.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> definedIn;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(langDir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified. Sorting makes the first fault reported, and the file named
    // as the earlier definition, the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        // A file that can't be opened yields no input, so it is reported below as invalid JSON.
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
        // For "en.json" the stem has no dot, find gives npos and substr keeps the whole stem.
        const std::string language = stem.substr(0, stem.find('.'));
        // Makes the table even when the file holds no terms, so an empty object still counts as a
        // loaded language.
        auto& table = loaded[language];
        for (auto it = j.begin(); it != j.end(); ++it) {
            Term term;
            if (auto fault = parseTerm(it.value(), language, term); !fault.empty())
                return path.string() + ": term \"" + it.key() + "\": " + fault;
            // try_emplace leaves an existing entry alone, so on a duplicate first->second is still
            // the name of the file that defined the term earlier.
            auto [first, fresh] = definedIn[language].try_emplace(it.key(), path.filename().string());
            if (!fresh)
                return path.string() + ": term \"" + it.key() + "\" is already defined in " + first->second;
            table[it.key()] = std::move(term);
        }
    }
    if (loaded.empty()) return "no language files in " + langDir.string();
    for (auto& [language, table] : loaded) tables_[language] = std::move(table);
    ++revision_;
    return {};
}

// Replaces the language's whole table, where AddTerms merges into it. Every text becomes a plain
// term, so plural forms can't be given this way.
void Localization::SetTable(const std::string& language, std::unordered_map<std::string, std::string> table) {
    Table t;
    for (auto& [term, text] : table) t[term].forms[PluralCategory::Other] = std::move(text);
    tables_[language] = std::move(t);
    ++revision_;
}

std::string Localization::AddTerms(const std::string& language, std::string_view json) {
    // With exceptions off, malformed input gives a discarded value, which is not an object, so the
    // next check covers both faults.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return "expected an object of term -> text";
    // Parsed apart from the live table, so a fault in a later term doesn't leave the earlier ones
    // added.
    Table parsed;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (auto fault = parseTerm(it.value(), language, parsed[it.key()]); !fault.empty())
            return "term \"" + it.key() + "\": " + fault;
    auto& table = tables_[language];
    // A term that already exists is overwritten here, while LoadFolder treats a second definition
    // as a fault.
    for (auto& [term, value] : parsed) table[term] = std::move(value);
    ++revision_;
    return {};
}

void Localization::SetCurrentLanguage(const std::string& language) {
    // Setting the same language again must not raise the revision, or labels would redraw for
    // nothing. A language without a table is accepted; its terms then show as themselves.
    if (current_ == language) return;
    current_ = language;
    ++revision_;
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : tables_) out.push_back(k);
    return out;
}

std::vector<std::string> Localization::Terms(const std::string& language) const {
    std::vector<std::string> out;
    if (auto t = tables_.find(language); t != tables_.end())
        for (const auto& [term, value] : t->second) out.push_back(term);
    // The table is a hash map, so its own order is arbitrary.
    std::sort(out.begin(), out.end());
    return out;
}

// The pointer leads into the live table: adding other terms leaves it valid, but replacing the
// language's table through LoadFolder or SetTable ends it.
const Localization::Term* Localization::Find(const std::string& term, const std::string& language) const {
    auto t = tables_.find(language);
    if (t == tables_.end()) return nullptr;
    auto it = t->second.find(term);
    return it == t->second.end() ? nullptr : &it->second;
}

std::optional<std::string> Localization::TryTranslate(const std::string& term) const {
    return TryTranslate(term, current_);
}

std::optional<std::string> Localization::TryTranslate(const std::string& term,
                                                      const std::string& language) const {
    const Term* t = Find(term, language);
    if (!t) return std::nullopt;
    auto other = t->forms.find(PluralCategory::Other);
    return other != t->forms.end() ? other->second : t->forms.begin()->second;
}

std::string Localization::Translate(const std::string& term,
                                    const std::map<std::string, std::string>& params) const {
    const Term* t = Find(term, current_);
    if (!t) {
        // The key holds the language, so a missing term is logged once for each language. An empty
        // term, as from an empty label, is not logged.
        if (!term.empty()) Log::Once("term:" + current_ + ":" + term, "no translation for term " + term);
        // A text used as its own term still gets its parameters filled, but references in it stay
        // as written.
        return FillParameters(term, params);
    }
    return Resolve(*t, current_, params, 0);
}

// Picks one form of the term, then copies its text while replacing the braces. With count FIGHT
// and FIGHT set to 1, English picks the one form, and "{FIGHT} fight" becomes "1 fight".
std::string Localization::Resolve(const Term& term, const std::string& language,
                                  const std::map<std::string, std::string>& params, int depth) const {
    auto form = term.forms.end();
    if (!term.count.empty()) {
        auto value = params.find(term.count);
        form = term.forms.find(
            PluralRules::Category(language, value == params.end() ? std::string_view{} : value->second));
    }
    // Falls back from the counted category to Other, then to the lowest category present; a term
    // with no forms gives an empty text.
    if (form == term.forms.end()) form = term.forms.find(PluralCategory::Other);
    if (form == term.forms.end()) form = term.forms.begin();
    if (form == term.forms.end()) return {};
    const std::string& text = form->second;
    if (text.find('{') == std::string::npos) return text;

    // One pass over the text, so a filled value is never read again as a parameter or a reference.
    std::string out;
    out.reserve(text.size());
    // The size test stops growth early: a text with ten references, nested four deep, would
    // otherwise expand to 10,000 copies of the innermost one.
    for (std::size_t i = 0; i < text.size() && out.size() < kLongestTranslation;) {
        // An opening brace that is never closed leaves close at npos and is copied as an ordinary
        // character.
        const auto close = text[i] == '{' ? text.find('}', i + 1) : std::string::npos;
        if (close != std::string::npos) {
            const std::string name = text.substr(i + 1, close - i - 1);
            if (name.starts_with('@')) {
                // At the depth limit the lookup is skipped, so a circular reference ends here and
                // takes the same path as an unknown one.
                const Term* ref = depth < kMaxReferenceDepth ? Find(name.substr(1), language) : nullptr;
                if (ref) {
                    out += Resolve(*ref, language, params, depth + 1);
                    i = close + 1;
                    continue;
                }
                Log::Once("term:" + language + ":" + name, "no term for the reference {" + name + "}");
            } else if (auto it = params.find(name); it != params.end()) {
                out += it->second;
                i = close + 1;
                continue;
            }
        }
        // Copies just one character, even after an unknown name, so a later brace is still tried:
        // in "{A{B}" the name "A{B" fails, then "{B}" is filled.
        out += text[i++];
    }
    // The last piece appended can overshoot the limit. If a three-byte UTF-8 character starts at
    // byte 65535, the cut at 65536 falls on a continuation byte and steps back to 65535, dropping
    // the character whole.
    if (out.size() > kLongestTranslation) {
        // Cut between characters, not inside one.
        std::size_t cut = kLongestTranslation;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

// Scans braces as Resolve does, but follows no references and sets no length limit. Unknown names
// stay as written, and filled values are not scanned again.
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
