// Plural rules: which form of a counted word a number takes in a language (CLDR cardinal rules).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PluralCategory { One, Few, Many, Other };

class PluralRules {
  public:
    // "one", "few", "many", "other".
    static const char* Name(PluralCategory category);
    static std::optional<PluralCategory> FromName(std::string_view name);

    // The categories a language's rules use, in the order above. English: one, other; Polish: one,
    // few, many, other (other is for fractions). A language without rules of its own uses English's.
    static std::vector<PluralCategory> Categories(const std::string& language);

    // The category of a shown count: an integer or decimal ("5", "-1", "0.5", "1,5"), optionally
    // with a metric suffix as the game writes large amounts ("12k", "1.5M" are whole thousands and
    // millions). Anything that is not such a number is Other.
    static PluralCategory Category(const std::string& language, std::string_view count);
};

}  // namespace engine
