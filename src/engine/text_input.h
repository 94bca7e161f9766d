// Text input widget: the text the player types, with change and end-of-edit listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

class TextInput : public Component {
  public:
    const std::string& text() const { return text_; }
    // Sets the text (cut to `characterLimit` characters when set) and calls the change listeners.
    void SetText(std::string text, bool notify = true);
    // Typing by the player: appends and notifies.
    void Type(const std::string& more);
    void Backspace();
    // The player finished editing (enter, focus moved away).
    void EndEdit();

    void AddChangeListener(std::function<void(const std::string&)> fn) { onChange_.push_back(std::move(fn)); }
    void AddEndEditListener(std::function<void(const std::string&)> fn) { onEnd_.push_back(std::move(fn)); }

    std::string placeholderTerm;  // shown while the text is empty
    int characterLimit = 0;       // in characters (UTF-8 code points); 0 for none
    bool interactable = true;
    bool focused = false;

    std::string kindName() const override { return "TextInput"; }

  private:
    std::string text_;
    std::vector<std::function<void(const std::string&)>> onChange_, onEnd_;
};

}  // namespace engine
