// The line of an online screen that tells the player what the state of the service means for it.
#pragma once

#include <string>

#include "engine/label.h"
#include "engine/node.h"

struct OnlineStatusLine {
    engine::Node* line = nullptr;  // shown while there is something to tell
    engine::Label* label = nullptr;

    // Shows the term, or hides the line for an empty one; nothing changes while the term stays.
    void Show(const std::string& term) {
        if (term == shown_ || !line || !label) return;
        shown_ = term;
        if (term.empty()) {
            line->Hide();
        } else {
            label->SetTerm(term);
            line->Show();
        }
    }

  private:
    std::string shown_ = "?";
};
