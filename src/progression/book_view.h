// BookView: the widgets of a per-skill book entry, those of a skill entry and three more.
#pragma once

#include "progression/explorer_skill_view.h"

class BookView : public ExplorerSkillView {
  public:
    engine::Label* LevelLabel = nullptr;            // "LEVEL": the book level
    engine::Label* ReadingProgressLabel = nullptr;  // the read button's text: its term, or the time left
    engine::Button* FinishNowButton = nullptr;

    std::string kindName() const override { return "BookView"; }
};
