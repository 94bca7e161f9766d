// The guild panel.
#include "online/guild_parent.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "online/guild_controller.h"
#include "online/known_players.h"
#include "online/leaderbord_reward.h"
#include "online/play_fab_log_in.h"
#include "state/player.h"
#include "ui/canvas_manager.h"

namespace {

// Used both as the number of rows asked for and as the largest answer accepted. Each row leads to
// one player-data request, so the two boards cause at most 2 x 50 = 100 of them per Discover.
constexpr int kDiscoveryRows = 50;

// The refusals the panel explains; anything else is a plain failure.
std::string ErrorTerm(const std::string& code) {
    // Codes are compared exactly. "not_signed_in" is raised by GuildController before anything is
    // sent, and "network_error" marks a request that failed on the way.
    if (code == "not_signed_in") return "ONLINE_NOT_SIGNED_IN";
    if (code == "group_name_taken") return "GUILD_MSG_NAME_TAKEN";
    if (code == "invalid_group_name") return "GUILD_MSG_NAME_CHARS";
    if (code == "already_member") return "GUILD_MSG_ALREADY_MEMBER";
    if (code == "network_error") return "ONLINE_UNREACHABLE";
    if (code == "group_not_found") return "GUILD_MSG_GONE";
    return "GUILD_MSG_FAILED";
}

// Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10. "é" is C3 A9: C3
// & C0 is C0 and counts, A9 & C0 is 80 and does not, so the result is 1.
std::size_t CodePoints(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Returns the term of the first broken rule, or an empty string for a name that passes. The length
// rule must stay first: it rejects the empty name, on which front() and back() below would be
// undefined.
std::string GuildParent::NameFault(const std::string& name) {
    const std::size_t n = CodePoints(name);
    // Both ends are allowed: 3 and 40 characters pass, 2 and 41 do not. Characters are counted,
    // not bytes, so other scripts get the same room.
    if (n < 3 || n > 40) return "GUILD_MSG_NAME_LENGTH";
    if (name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string::npos)
        return "GUILD_MSG_NAME_SPACES";
    for (const char ch : name) {
        // std::isalnum is undefined for negative values other than EOF, hence the unsigned copy.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) continue;  // letters of other scripts: the service checks them
        if (std::isalnum(c) || c == ' ' || c == '_' || c == '-' || c == '.') continue;
        return "GUILD_MSG_NAME_CHARS";
    }
    return {};
}

// Membership is read from MyRoles, not from the pairs. The map is sorted by id, so a player in
// groups "B2" and "A1" is shown "A1". Empty means no controller or no group.
std::string GuildParent::MyGuild() const {
    if (!controller || controller->MyRoles.empty()) return {};
    return controller->MyRoles.begin()->first;
}

// A non-empty MyGuild proves that the controller is set and the key is in MyRoles, so at() cannot
// throw.
bool GuildParent::IsAdministrator() const {
    const std::string g = MyGuild();
    if (g.empty()) return false;
    const auto& roles = controller->MyRoles.at(g);
    return std::find(roles.begin(), roles.end(), "administrator") != roles.end();
}

// An empty term hides the label, which is how OnShow clears an old message.
void GuildParent::Say(const std::string& term) {
    if (!messageLabel) return;
    if (term.empty()) {
        messageLabel->node()->Hide();
        return;
    }
    messageLabel->SetTerm(term);
    messageLabel->node()->Show();
}

// Parks the success message in pending_ until the controller answers: onChanged shows it, onError
// discards it. The controller call is an argument, so it has already run, and on false the reason
// it put on the label must not be overwritten.
bool GuildParent::Expect(const std::string& doneTerm, bool sent) {
    // A refused call has said why through onError already.
    if (sent) {
        pending_ = doneTerm;
        Say("GUILD_MSG_WORKING");
    }
    return sent;
}

void GuildParent::showListOfGuilds() {
    if (!controller) return;
    // Without a sign-in the id is empty; the controller then refuses the listing and reports it
    // through onError.
    const std::string id = Player::entityId.value_or("");
    const std::string type = Player::entityType.value_or("");
    controller->ListGroups(GuildController::EntityKeyMaker(id, type));
}

// The message is cleared first because the listing may be refused on the spot, and that reason has
// to stay visible. The last call draws what is already known while the answers are under way.
void GuildParent::OnShow() {
    Say({});
    showListOfGuilds();
    Discover();
    Rebuild();
}

// A chain of requests: each board gives players, each player's data goes into KnownPlayers, and
// each such answer redraws the panel. Failures are only logged, as the user did not ask for these
// calls by a button.
void GuildParent::Discover() {
    // The boards' players are the ones whose guilds the panel can show.
    for (const char* board : {LeaderbordReward::kDailyStatistic, LeaderbordReward::kFameStatistic}) {
        auto* client = PlayFabLogIn::SignedInClient("GuildParent.Discover");
        if (!client) return;
        engine::Weak<GuildParent> self(this);
        client->get_leaderboard(
            {board, 0, kDiscoveryRows},
            PlayFabLogIn::Reached<online::GetLeaderboardResult>(
                [self](const online::GetLeaderboardResult& r) {
                    auto* c = PlayFabLogIn::SignedInClient("GuildParent.Discover");
                    // An answer longer than requested is dropped whole, which keeps the number of
                    // follow-up requests bounded.
                    if (!c || !self.get() || r.leaderboard.size() > static_cast<std::size_t>(kDiscoveryRows))
                        return;
                    for (const auto& e : r.leaderboard) {
                        if (e.player_id.empty()) continue;
                        // The empty key list asks for every key the caller may read. The entry is
                        // captured by value because this answer is handled after the loop has
                        // ended.
                        c->get_player_data(
                            {e.player_id, {}},
                            PlayFabLogIn::Reached<online::GetPlayerDataResult>(
                                [self, e](const online::GetPlayerDataResult& d) {
                                    // The data is noted even if the panel is gone, since
                                    // KnownPlayers is shared; only the redraw needs the panel.
                                    KnownPlayers::Running().Note(e.player_id, e.display_name, d.data);
                                    if (auto* s = self.get()) s->Rebuild();
                                }),
                            PlayFabLogIn::Failed(
                                [](const online::BackendError& err) { engine::Log::Debug(err.Report()); }));
                    }
                }),
            PlayFabLogIn::Failed([](const online::BackendError& err) { engine::Log::Debug(err.Report()); }));
    }
}

void GuildParent::Publish() {
    // Other players find the guild, and its administrator finds applicants, through public data.
    const std::string mine = MyGuild();
    // Rebuild calls this on each redraw, so the comparison limits the writes to real changes: ten
    // redraws with the same guild send nothing new.
    if (mine == publishedGuild_ || !PlayFabLogIn::isPlayFabLoggedIn) return;
    auto* client = PlayFabLogIn::SignedInClient("GuildParent.Publish");
    if (!client) return;
    // Set before the request goes out, so that redraws during the wait do not send it again.
    publishedGuild_ = mine;
    online::UpdatePlayerDataRequest request;
    request.permission = online::DataPermission::Public;
    if (mine.empty()) {
        request.data[KnownPlayers::kGuildIdKey] = std::nullopt;
        request.data[KnownPlayers::kGuildNameKey] = std::nullopt;
    } else {
        // Being in a guild settles the application: its public key is removed along with writing
        // the guild, and appliedTo_ is cleared so the directory no longer marks a row as applied
        // for.
        request.data[KnownPlayers::kGuildIdKey] = mine;
        request.data[KnownPlayers::kGuildNameKey] = controller->GroupNameById[mine];
        request.data[KnownPlayers::kApplicationKey] = std::nullopt;
        appliedTo_.clear();
    }
    client->update_player_data(request, nullptr, PlayFabLogIn::Failed([](const online::BackendError& e) {
                                   engine::Log::Debug(e.Report());
                               }));
}

void GuildParent::Create() {
    if (!controller || !nameInput) return;
    const std::string name = nameInput->text();
    // Local checks come before the request, so a bad name or an existing membership is explained
    // without asking the service.
    if (const std::string fault = NameFault(name); !fault.empty()) {
        Say(fault);
        return;
    }
    if (!MyGuild().empty()) {
        Say("GUILD_MSG_ALREADY_MEMBER");
        return;
    }
    const auto me =
        GuildController::EntityKeyMaker(Player::entityId.value_or(""), Player::entityType.value_or(""));
    Expect("GUILD_MSG_CREATED", controller->CreateGroup(name, me));
}

void GuildParent::Apply(const std::string& groupId) {
    if (!controller) return;
    const auto me =
        GuildController::EntityKeyMaker(Player::entityId.value_or(""), Player::entityType.value_or(""));
    // On a refusal nothing is marked or published, and the directory row keeps its button.
    if (!Expect("GUILD_MSG_APPLIED", controller->ApplyToGroup(groupId, me))) return;
    appliedTo_ = groupId;
    // This public key is what an administrator's panel compares with its own guild id to list
    // applicants. With private permission other players could not read it.
    if (auto* client = PlayFabLogIn::SignedInClient("GuildParent.Apply")) {
        online::UpdatePlayerDataRequest request;
        request.permission = online::DataPermission::Public;
        request.data[KnownPlayers::kApplicationKey] = groupId;
        client->update_player_data(request, nullptr, PlayFabLogIn::Failed([](const online::BackendError& e) {
                                       engine::Log::Debug(e.Report());
                                   }));
    }
    // Redraws at once so the row changes from the apply button to the "applied" text without
    // waiting for the answer.
    Rebuild();
}

void GuildParent::Accept(const std::string& entityId) {
    if (!controller || !IsAdministrator()) return;
    // A player removed earlier would otherwise stay hidden from the member list after being
    // accepted again.
    removed_.erase(entityId);
    Expect("GUILD_MSG_ACCEPTED",
           controller->AcceptApplication(MyGuild(), GuildController::EntityKeyMaker(entityId, "player")));
}

void GuildParent::Remove(const std::string& entityId) {
    if (!controller || !IsAdministrator()) return;
    // The removed player's known data may still name this guild, so the id is kept in removed_ and
    // Rebuild leaves it out.
    if (Expect("GUILD_MSG_REMOVED",
               controller->KickMember(MyGuild(), GuildController::EntityKeyMaker(entityId, "player"))))
        removed_.insert(entityId);
}

void GuildParent::Leave() {
    if (!controller) return;
    const std::string g = MyGuild();
    if (g.empty()) return;
    // For an administrator leaving means deleting the guild for all its members; anyone else
    // removes only themselves. Rebuild labels the button by the same test.
    const bool sent =
        IsAdministrator()
            ? controller->DeleteGroup(g)
            : controller->KickMember(g, GuildController::EntityKeyMaker(Player::entityId.value_or(""),
                                                                        Player::entityType.value_or("")));
    Expect("GUILD_MSG_LEFT", sent);
}

// Returns null if the parent, the template or the new row is missing, so a caller that uses the
// result must check it. An empty detail or action term hides that part of the row.
engine::Node* GuildParent::Row(engine::Node* parent, const std::string& name, const std::string& detailTerm,
                               const std::string& actionTerm, std::function<void()> action) {
    if (!parent || !rowTemplate) return nullptr;
    engine::Node* row = parent->Instantiate(rowTemplate);
    if (!row) return nullptr;
    if (auto* n = row->Find("Text/Name")) n->Get<engine::Label>()->SetText(name);
    // Only directory rows get this picture; rows of the other lists keep the template's icon.
    if (auto* icon = row->Find("Icon"); icon && parent == directoryParent)
        icon->Get<engine::Image>()->picture = "UI/Online/Guild";
    if (auto* d = row->Find("Text/Detail")) {
        if (detailTerm.empty())
            d->Hide();
        else
            d->Get<engine::Label>()->SetTerm(detailTerm);
    }
    if (auto* a = row->Find("Action")) {
        if (actionTerm.empty()) {
            a->Hide();
        } else {
            if (auto* label = a->Find("Label")) label->Get<engine::Label>()->SetTerm(actionTerm);
            a->Get<engine::Button>()->AddListener(std::move(action));
        }
    }
    return row;
}

// Draws everything anew from the controller's tables and KnownPlayers, emptying each list before
// filling it, so it can be called after any change. Publish comes first because it may clear
// appliedTo_, which the directory below reads.
void GuildParent::Rebuild() {
    if (!controller) return;
    Publish();
    const std::string mine = MyGuild();
    const bool admin = IsAdministrator();
    const auto& known = KnownPlayers::Running().All();
    const std::string myId = Player::entityId.value_or("");

    if (myGuild) myGuild->SetActive(!mine.empty());
    if (joinBox) joinBox->SetActive(mine.empty());
    if (!mine.empty()) {
        if (guildName) guildName->SetText(controller->GroupNameById[mine]);
        if (roleLabel) roleLabel->SetTerm(admin ? "GUILD_ROLE_ADMIN" : "GUILD_ROLE_MEMBER");
        if (leaveButton)
            if (auto* l = leaveButton->node()->Find("Label"))
                l->Get<engine::Label>()->SetTerm(admin ? "GUILD_DELETE" : "GUILD_LEAVE");
        if (membersParent) {
            membersParent->DestroyChildren();
            const std::string me = Player::PlayerName.value_or("");
            // The player's own row is made from local data and comes first; the loop below skips
            // the same entity id so it is not listed twice.
            auto* self = Row(membersParent, me.empty() ? std::string("Wayfarer") : me,
                             admin ? "GUILD_ROLE_ADMIN" : "GUILD_ROLE_MEMBER", {}, {});
            if (auto* icon = self ? self->Find("Icon") : nullptr; icon && admin)
                icon->Get<engine::Image>()->picture = "UI/Online/Crown";
            for (const auto& [id, p] : known) {
                if (p.entityId.empty() || p.entityId == myId || removed_.contains(p.entityId)) continue;
                // Either source is enough: the guild the player has published, or a pair from the
                // controller's answers. The pair shows a newly accepted member before that player
                // has published anything.
                const bool member =
                    p.guildId == mine || controller->EntityGroupPairs.contains({p.entityId, mine});
                if (!member) continue;
                // The button's action runs long after the loop, so it needs its own copy of the
                // id.
                const std::string entity = p.entityId;
                // A player without a name is shown by the first four characters of its id:
                // "7F3A91" gives "Wayfarer 7F3A".
                Row(membersParent,
                    p.displayName.empty() ? "Wayfarer " + p.playerId.substr(0, 4) : p.displayName,
                    "GUILD_ROLE_MEMBER", admin ? "GUILD_REMOVE" : "", [this, entity] { Remove(entity); });
            }
        }
        if (applicantsBox) applicantsBox->SetActive(admin);
        if (applicantsParent && admin) {
            applicantsParent->DestroyChildren();
            for (const auto& [id, p] : known) {
                // An application counts only while the player is not yet a member by either
                // source, so an accepted applicant leaves this list even if the published key is
                // still there.
                if (p.appliedTo != mine || p.entityId.empty() || p.guildId == mine ||
                    controller->EntityGroupPairs.contains({p.entityId, mine}))
                    continue;
                const std::string entity = p.entityId;
                Row(applicantsParent,
                    p.displayName.empty() ? "Wayfarer " + p.playerId.substr(0, 4) : p.displayName, {},
                    "GUILD_ACCEPT", [this, entity] { Accept(entity); });
            }
        }
    }
    if (directoryParent) {
        directoryParent->DestroyChildren();
        std::set<std::string> listed;
        for (const auto& [id, p] : known) {
            // One row per guild, however many of its members are known. The insertion comes last
            // in the test, so skipped players never enter the set, and an empty set below means
            // that no row was made.
            if (p.guildId.empty() || p.guildId == mine || !listed.insert(p.guildId).second) continue;
            const std::string group = p.guildId;
            // A guild already applied for shows the text instead of the button.
            Row(directoryParent, p.guildName, group == appliedTo_ ? "GUILD_MSG_APPLIED" : "",
                group == appliedTo_ ? "" : "GUILD_APPLY", [this, group] { Apply(group); });
        }
        if (directoryEmpty) directoryEmpty->node()->SetActive(listed.empty());
    }
}

// Connects the panel to the controller; without it no answer reaches the screen. Each callback has
// a single slot, so setting it replaces an earlier listener. The weak handles cover a controller
// that outlives the panel.
void GuildParent::Start() {
    if (!controller) return;
    engine::Weak<GuildParent> self(this);
    controller->onChanged = [self] {
        auto* s = self.get();
        if (!s) return;
        s->Rebuild();
        // The waiting message is shown once and then cleared, so a later change, such as a new
        // listing, does not repeat it.
        if (!s->pending_.empty()) s->Say(s->pending_);
        s->pending_.clear();
    };
    controller->onError = [self](const std::string& code) {
        auto* s = self.get();
        if (!s) return;
        // Dropped first, or the next change would announce the success of an operation that
        // failed.
        s->pending_.clear();
        s->Say(ErrorTerm(code));
    };
}

// Hides the panel once another main panel is current; the alpha test skips the call when it is
// already fully transparent. The sign-in state is read on each update, so the status text follows
// it without a callback.
void GuildParent::Update() {
    if (canvas && panel && canvas->CurrentPanel != CanvasManager::MainPanels::FamousHero &&
        panel->alpha > 0.f)
        CanvasManager::Hide(panel);
    const std::string term = PlayFabLogIn::StateTerm();
    status.Show(term);
}
