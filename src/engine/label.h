// Label widget: plain text, or a localisation term with named parameters.
#pragma once

#include <map>
#include <string>

#include "engine/component.h"
#include "engine/layout.h"

namespace engine {

enum class FontRole { Body, Title, Number, Small, Large };
enum class TextAlign { Left, Center, Right };

class Label : public Component {
  public:
    Label() = default;
    explicit Label(std::string text) : text_(std::move(text)) {}

    // Plain text; when localisation is on the text is read as a term.
    void SetText(std::string text) { text_ = std::move(text); }
    // Sets a term and switches localisation on.
    void SetTerm(std::string term) {
        term_ = std::move(term);
        localize_ = true;
    }
    void SetParameter(const std::string& name, std::string value) { params_[name] = std::move(value); }
    void ClearParameters() { params_.clear(); }
    void SetLocalize(bool on) { localize_ = on; }

    bool localize() const { return localize_; }
    const std::string& term() const { return term_; }
    const std::string& rawText() const { return text_; }
    const std::map<std::string, std::string>& parameters() const { return params_; }
    std::string Parameter(const std::string& name) const;
    // What the player sees.
    std::string text() const;

    Color color{1, 1, 1, 1};
    FontRole font = FontRole::Body;
    TextAlign align = TextAlign::Left;
    bool wrap = true;

    std::string kindName() const override { return "Label"; }

  private:
    std::string text_;
    std::string term_;
    std::map<std::string, std::string> params_;
    bool localize_ = false;
};

}  // namespace engine
