// The guild panel: the player's guild with its members and roles, the administrator's accept and
// remove buttons, leaving, founding a guild with a name check, and the guilds to ask to join.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/button.h"
#include "engine/group.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/text_input.h"
#include "online/online_status_line.h"

class CanvasManager;
class GuildController;

class GuildParent : public engine::Component {
  public:
    // Lists the signed-in player's guilds; before the sign-in nothing is sent and the panel says
    // that the player is not signed in.
    void showListOfGuilds();
    // The panel is opened: the player's guilds and the boards' players (whose guilds are listed).
    void OnShow();
    void Create();
    void Apply(const std::string& groupId);
    void Accept(const std::string& entityId);
    void Remove(const std::string& entityId);
    // A member leaves; the administrator disbands the guild.
    void Leave();
    // Redraws every part of the panel from the tables.
    void Rebuild();

    // The term of what is wrong with a guild name, or empty. The service has the last word.
    static std::string NameFault(const std::string& name);
    // The guild the player is in (the first one listed), or empty.
    std::string MyGuild() const;
    bool IsAdministrator() const;

    GuildController* controller = nullptr;
    CanvasManager* canvas = nullptr;
    engine::Group* panel = nullptr;
    OnlineStatusLine status;  // what the service state means for this screen
    engine::Label* messageLabel = nullptr;
    engine::Node* myGuild = nullptr;  // shown in a guild
    engine::Label* guildName = nullptr;
    engine::Label* roleLabel = nullptr;
    engine::Node* membersParent = nullptr;
    engine::Node* applicantsBox = nullptr;
    engine::Node* applicantsParent = nullptr;
    engine::Button* leaveButton = nullptr;
    engine::Node* joinBox = nullptr;  // shown outside a guild
    engine::TextInput* nameInput = nullptr;
    engine::Button* createButton = nullptr;
    engine::Node* directoryParent = nullptr;
    engine::Label* directoryEmpty = nullptr;
    // A row with the labels "Text/Name" and "Text/Detail" and the button "Action" (with a "Label").
    engine::Template rowTemplate;

    void Start() override;
    void Update() override;
    std::string kindName() const override { return "GuildParent"; }

  private:
    void Say(const std::string& term);
    // Shows "working" for a call that was sent and keeps `doneTerm` for its answer.
    bool Expect(const std::string& doneTerm, bool sent);
    void Publish();
    void Discover();
    engine::Node* Row(engine::Node* parent, const std::string& name, const std::string& detailTerm,
                      const std::string& actionTerm, std::function<void()> action);

    std::string publishedGuild_ = "?";
    std::string appliedTo_;
    std::string pending_;
    std::set<std::string> removed_;  // members removed this run, whatever their data still says
};
