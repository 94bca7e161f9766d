// Fuzz target of translations: term tables with parameters, plural terms and references to other
// terms, filled with parameter values and counts, in English and in Polish.
//
// The input is a JSON object of terms in the content format, then a line "---" and parameters,
// one "NAME=VALUE" a line. Every term is translated with them in each language that takes the
// table, and every value is read as a count.
//
// Invariants: no crash, sanitizer report or hang; an unknown term shows as itself; a translation
// stays within a bound, whatever its references.
#include <cstdint>
#include <map>
#include <string>

#include "engine/localization.h"
#include "engine/plural_rules.h"
#include "fuzz_support.h"

namespace {

// Far beyond any text of the game, far below what would exhaust memory.
constexpr size_t kLongestTranslation = size_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::AsText(data, size);
    const auto split = input.find("\n---\n");
    const std::string_view table = input.substr(0, split);
    std::map<std::string, std::string> params;
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 5);
        while (!rest.empty()) {
            auto [line, next] = fuzz::SplitFirstLine(rest);
            rest = next;
            const auto eq = line.find('=');
            if (eq != std::string_view::npos) params[std::string(line.substr(0, eq))] = line.substr(eq + 1);
        }
    }

    for (const char* language : {"en", "pl"}) {
        engine::Localization loc;
        const std::string fault = loc.AddTerms(language, table);
        if (!fault.empty()) continue;
        loc.SetCurrentLanguage(language);
        for (const auto& term : loc.Terms(language)) {
            const std::string text = loc.Translate(term, params);
            FUZZ_CHECK(text.size() <= kLongestTranslation,
                       "the translation of " + term + " is " + std::to_string(text.size()) + " bytes");
            (void)engine::Localization::FillParameters(text, params);
        }
        FUZZ_CHECK(loc.Translate("NO SUCH TERM {X}", params) ==
                       engine::Localization::FillParameters("NO SUCH TERM {X}", params),
                   "an unknown term is not shown as itself");
        for (const auto& [name, value] : params) (void)engine::PluralRules::Category(language, value);
    }
    return 0;
}
