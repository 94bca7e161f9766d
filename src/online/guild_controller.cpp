// Group operations and their local tables.
#include "online/guild_controller.h"

#include <algorithm>

#include "engine/log.h"
#include "online/play_fab_log_in.h"
#include "state/player.h"

namespace {

// Accepts 1 to 64 ASCII letters, digits or hyphens: "ab-12" passes, while "", "a_b" and a
// 65-character text fail. The spelled-out ranges keep the answer independent of the locale and
// defined for negative char values, unlike std::isalnum.
bool IdText(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// A group key in an answer is used only when it is one.
bool GroupKey(const online::EntityKey& k) {
    // Type and id must both fit. ListGroups skips an entry that fails here, CreateGroup turns it
    // into an error, and neither writes it to the tables.
    return k.type == "group" && IdText(k.id);
}

// The id is not checked here; the callers hand the key to Client, which does so before a request
// is built.
online::EntityKey Group(const std::string& id) {
    return {id, "group"};
}

}  // namespace

// Takes any text. Before the sign-in the panel passes an empty id, which Client then refuses.
online::EntityKey GuildController::EntityKeyMaker(const std::string& entityId,
                                                  const std::string& entityType) {
    return {entityId, entityType};
}

// Gate in front of each operation: the key ids first, then the signed-in client. A null return
// means onError, if set, has already been told, so the caller just returns false. The key pointers
// are used only during the call.
online::BackendClient* GuildController::Client(const char* call,
                                               std::initializer_list<const EntityKey*> keys) {
    // The first unusable id ends the call, so a refused operation reports one error even if both
    // its keys are bad.
    for (const EntityKey* k : keys)
        if (!IdText(k->id)) {
            // An unset key (before the sign-in, say) is never sent.
            engine::Log::Debug(std::string("not signed in: ") + call + " has no usable entity key");
            if (onError) onError("not_signed_in");
            return nullptr;
        }
    // Well-formed ids do not prove a session, so the client can still be null here.
    auto* client = PlayFabLogIn::SignedInClient(call);
    if (!client && onError) onError("not_signed_in");
    return client;
}

void GuildController::Changed() {
    if (onChanged) onChanged();
}

// The full error goes to the debug log and the listener gets only its code. An empty code becomes
// "bad_response", so the listener always has a non-empty code to look up. It is public because the
// free function Shared calls it.
void GuildController::OnSharedError(const online::BackendError& error) {
    engine::Log::Debug(error.Report());
    if (onError) onError(error.code.empty() ? "bad_response" : error.code);
}

namespace {

// Error handler of every call: the shared one, unless the controller is gone.
online::BackendClient::ErrorHandler Shared(engine::Weak<GuildController> self) {
    // The answer may come after the controller is destroyed, so the handler holds a weak handle
    // and drops the error when get() gives null.
    return PlayFabLogIn::Failed([self](const online::BackendError& e) {
        if (auto* s = self.get()) s->OnSharedError(e);
    });
}

}  // namespace

// True means only that the request was handed to the client; the tables change when the answer
// arrives. The entity may be another player, in which case pairs and names are added and none
// removed.
bool GuildController::ListGroups(const EntityKey& entityKey) {
    auto* client = Client("ListGroups", {&entityKey});
    if (!client) return false;
    engine::Weak<GuildController> self(this);
    // Decided now and captured, so a change of Player::entityId before the answer does not turn
    // one player's listing into another's. The optional is tested first because reading an empty
    // one is undefined.
    const bool mine = Player::entityId && entityKey.id == *Player::entityId;
    client->list_membership({entityKey},
                            PlayFabLogIn::Reached<online::ListMembershipResult>(
                                [self, entityKey, mine](const online::ListMembershipResult& r) {
                                    auto* s = self.get();
                                    if (!s) return;
                                    if (mine) {
                                        // The player's own listing is the whole truth about its memberships.
                                        std::erase_if(s->EntityGroupPairs,
                                                      [&](const auto& p) { return p.first == entityKey.id; });
                                        // MyRoles holds only the signed-in player's groups and can
                                        // be emptied whole, while EntityGroupPairs also holds
                                        // other entities and loses just the pairs of this id.
                                        s->MyRoles.clear();
                                    }
                                    // Refills what was cleared. If the tables held the player in
                                    // groups A and B and the answer lists B and C, A is gone, B is
                                    // back with its current roles and C is new.
                                    for (const auto& g : r.groups) {
                                        if (!GroupKey(g.group)) continue;
                                        s->GroupNameById[g.group.id] = g.group_name;
                                        s->EntityGroupPairs.insert({entityKey.id, g.group.id});
                                        if (mine) s->MyRoles[g.group.id] = g.roles;
                                    }
                                    // Called for an empty listing too, so the panel can switch to
                                    // its view without a guild.
                                    s->Changed();
                                }),
                            Shared(self));
    return true;
}

bool GuildController::CreateGroup(const std::string& groupName, const EntityKey& entityKey) {
    auto* client = Client("CreateGroup", {&entityKey});
    if (!client) return false;
    engine::Weak<GuildController> self(this);
    client->create_group({groupName, entityKey},
                         PlayFabLogIn::Reached<online::CreateGroupResult>(
                             [self, entityKey](const online::CreateGroupResult& r) {
                                 auto* s = self.get();
                                 if (!s) return;
                                 // A success answer without a usable key takes the same path as a
                                 // refusal: the listener gets "bad_response" and the tables stay
                                 // as they were.
                                 if (!GroupKey(r.group)) {
                                     s->OnSharedError({0, "bad_response", "the new group has no usable key"});
                                     return;
                                 }
                                 s->EntityGroupPairs.insert({entityKey.id, r.group.id});
                                 s->GroupNameById[r.group.id] = r.group_name;
                                 // The panel reads its guild from MyRoles, so storing the roles
                                 // here shows the new guild without another listing.
                                 if (Player::entityId && entityKey.id == *Player::entityId)
                                     s->MyRoles[r.group.id] = r.roles;
                                 s->Changed();
                             }),
                         Shared(self));
    return true;
}

bool GuildController::DeleteGroup(const std::string& groupId) {
    const EntityKey group = Group(groupId);
    auto* client = Client("DeleteGroup", {&group});
    if (!client) return false;
    engine::Weak<GuildController> self(this);
    client->delete_group(
        {group},
        PlayFabLogIn::Reached<online::DeleteGroupResult>([self, groupId](const online::DeleteGroupResult&) {
            auto* s = self.get();
            if (!s) return;
            // Drops the pairs of every member, not just the caller's. With (p1, G), (p2, G) and
            // (p1, H), deleting G leaves (p1, H). All three tables are updated before Changed, so
            // the listener never sees half a deletion.
            std::erase_if(s->EntityGroupPairs, [&](const auto& p) { return p.second == groupId; });
            s->GroupNameById.erase(groupId);
            s->MyRoles.erase(groupId);
            s->Changed();
        }),
        Shared(self));
    return true;
}

// Two requests in a row: the invitation, then its acceptance from the first answer's callback. The
// pair is stored only after the second answer, so true here says no more than that the invitation
// was sent.
bool GuildController::InviteToGroup(const std::string& groupId, const EntityKey& entityKey) {
    const EntityKey group = Group(groupId);
    auto* client = Client("InviteToGroup", {&group, &entityKey});
    if (!client) return false;
    engine::Weak<GuildController> self(this);
    client->invite_to_group({group, entityKey},
                            PlayFabLogIn::Reached<online::GroupEntityResult>(
                                [self, group, entityKey](const online::GroupEntityResult&) {
                                    auto* s = self.get();
                                    // The client is fetched again rather than captured, since the
                                    // session may have changed while the invitation was under way.
                                    auto* c = PlayFabLogIn::SignedInClient("OnInvite");
                                    if (!s || !c) return;
                                    // The inviter accepts at once on the invited player's behalf.
                                    c->accept_group_invitation(
                                        {group, entityKey},
                                        PlayFabLogIn::Reached<online::GroupEntityResult>(
                                            [self, group, entityKey](const online::GroupEntityResult&) {
                                                // The controller can also go away during the second
                                                // request, so the weak handle is asked again.
                                                if (auto* s2 = self.get()) {
                                                    s2->EntityGroupPairs.insert({entityKey.id, group.id});
                                                    s2->Changed();
                                                }
                                            }),
                                        Shared(self));
                                }),
                            Shared(self));
    return true;
}

bool GuildController::ApplyToGroup(const std::string& groupId, const EntityKey& entityKey) {
    const EntityKey group = Group(groupId);
    auto* client = Client("ApplyToGroup", {&group, &entityKey});
    if (!client) return false;
    engine::Weak<GuildController> self(this);
    // The administrator accepts: the service refuses an applicant's acceptance of itself.
    client->apply_to_group(
        {group, entityKey},
        PlayFabLogIn::Reached<online::GroupEntityResult>([self](const online::GroupEntityResult&) {
            engine::Log::Debug("Application sent");
            // An application is not a membership, so no table changes. Changed is still called
            // because the panel shows its waiting "applied" message from there.
            if (auto* s = self.get()) s->Changed();
        }),
        Shared(self));
    return true;
}

bool GuildController::AcceptApplication(const std::string& groupId, const EntityKey& entityKey) {
    const EntityKey group = Group(groupId);
    auto* client = Client("AcceptApplication", {&group, &entityKey});
    if (!client) return false;
    engine::Weak<GuildController> self(this);
    client->accept_group_application({group, entityKey},
                                     PlayFabLogIn::Reached<online::GroupEntityResult>(
                                         [self, group, entityKey](const online::GroupEntityResult&) {
                                             // The pair is built from the keys of the request, not
                                             // from those in the answer.
                                             if (auto* s = self.get()) {
                                                 s->EntityGroupPairs.insert({entityKey.id, group.id});
                                                 s->Changed();
                                             }
                                         }),
                                     Shared(self));
    return true;
}

// Serves an administrator removing someone as well as a member leaving, in which case the panel
// passes the player's own key.
bool GuildController::KickMember(const std::string& groupId, const EntityKey& entityKey) {
    const EntityKey group = Group(groupId);
    auto* client = Client("KickMember", {&group, &entityKey});
    if (!client) return false;
    engine::Weak<GuildController> self(this);
    client->remove_members({group, {entityKey}},
                           PlayFabLogIn::Reached<online::RemoveMembersResult>(
                               [self, groupId, entityKey](const online::RemoveMembersResult&) {
                                   auto* s = self.get();
                                   if (!s) return;
                                   s->EntityGroupPairs.erase({entityKey.id, groupId});
                                   // When the player itself has left, the role entry must go too,
                                   // or the panel would still show the guild. The group's name
                                   // stays, as the group still exists.
                                   if (Player::entityId && entityKey.id == *Player::entityId)
                                       s->MyRoles.erase(groupId);
                                   s->Changed();
                               }),
                           Shared(self));
    return true;
}
