// ScrollOfWisdom: the tapping panel that sums a wisdom income while its countdown runs, and pays it.
#pragma once

#include "engine/animation.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/routine.h"

class ProgressionExploration;

class ScrollOfWisdom : public engine::Component {
  public:
    void OnEnable() override;
    void Start() override;

    // Wisdom per tap: four exploration steps' experience and five.
    static int IncomePerTap();
    void SetIncome(engine::Label* para);
    void Click();
    void Close();
    // When the countdown ends: the summed income is paid as wisdom.
    void Finish();
    void RefreshTim(float t);
    engine::Routine RefreshTimer();

    bool isFinished() const { return finished_; }

    ProgressionExploration* explore = nullptr;
    int income = 0;
    int currentIncome = 0;
    float time = 30;  // the countdown's start, from content
    engine::Label* timer = nullptr;
    engine::Label* currentIncomeLabel = nullptr;  // "CURRENTINCOME"
    engine::Animation* currentIncomeAnim = nullptr;
    engine::Label* popUpIncomeInfo = nullptr;  // "ICOME"
    engine::Node* PopUp = nullptr;
    engine::Button* ClickButton = nullptr;
    // Shown when the countdown is over, with the wisdom paid.
    engine::Label* ResultLabel = nullptr;  // "WISDOM"

    std::string kindName() const override { return "ScrollOfWisdom"; }

  private:
    bool finished_ = false;
};
