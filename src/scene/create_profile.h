// The profile screen of a first start: portrait, hero name, language; confirming stores the profile,
// publishes it when online, starts the tutorial and removes the screen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/routine.h"
#include "engine/text_input.h"

struct PortraitDatabase;

class CreateProfile : public engine::Component {
  public:
    void OnEnable() override;

    void MoveRight();
    void MoveLeft();
    // The confirm button; a name shorter than kMinNameLength shows the message for 3 s instead.
    void CreatePlayer();
    // The second confirm button of the layout (the same profile); the desktop layout has one.
    void CreatePlayerWithFacebook() { CreatePlayer(); }
    // Makes a language of the localisation the current one (and the player's setting); an unknown
    // name changes nothing.
    void SetLanguage(const std::string& LanguageName);

    // Counted in UTF-16 code units, as typed (spaces count).
    static constexpr int kMinNameLength = 4;
    static int NameLength(const std::string& utf8);

    engine::TextInput* field = nullptr;
    engine::Image* Portrait = nullptr;
    const PortraitDatabase* portrait = nullptr;
    engine::Node* ParentObject = nullptr;
    engine::Node* loginInfo = nullptr;
    engine::Label* GameVersionLabel = nullptr;
    engine::Button *btnLeft = nullptr, *btnRight = nullptr;
    int maxPortrait = 0;
    // The language buttons by language name: the current one is marked.
    std::vector<std::pair<std::string, engine::Button*>> languageButtons;

    int chosen() const { return id; }
    std::string kindName() const override { return "CreateProfile"; }

  private:
    engine::Routine ShowInfo();
    engine::Routine StartGame();
    void ShowPortrait();
    void MarkLanguage();

    int id = 0;
    bool starting_ = false;  // a second press while the screen closes creates nothing more
};
