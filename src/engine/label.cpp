// Label text resolution.
#include "engine/label.h"

#include "engine/localization.h"

namespace engine {

// Works out a label's text afresh on each call, from raw text or term plus parameters; a parameter
// not set reads as empty.
std::string Label::Parameter(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? std::string{} : it->second;
}

std::string Label::text() const {
    if (!localize_) return Localization::FillParameters(text_, params_);
    return Localization::Instance().Translate(term_.empty() ? text_ : term_, params_);
}

}  // namespace engine
