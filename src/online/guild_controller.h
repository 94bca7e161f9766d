// Guilds: the service's group operations and the memberships and names known from their answers.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/component.h"
#include "online/backend_client.h"

class GuildController : public engine::Component {
  public:
    using EntityKey = online::EntityKey;

    static EntityKey EntityKeyMaker(const std::string& entityId, const std::string& entityType);

    // Each is refused (false, nothing sent) before the sign-in or with an unset key.
    bool ListGroups(const EntityKey& entityKey);
    bool CreateGroup(const std::string& groupName, const EntityKey& entityKey);
    bool DeleteGroup(const std::string& groupId);
    bool InviteToGroup(const std::string& groupId, const EntityKey& entityKey);
    bool ApplyToGroup(const std::string& groupId, const EntityKey& entityKey);
    bool AcceptApplication(const std::string& groupId, const EntityKey& entityKey);
    bool KickMember(const std::string& groupId, const EntityKey& entityKey);

    void OnSharedError(const online::BackendError& error);

    // (member entity id, group id) and group id -> name, filled from the answers only.
    std::set<std::pair<std::string, std::string>> EntityGroupPairs;
    std::map<std::string, std::string> GroupNameById;
    // Group id -> the roles of the signed-in player, from the last listing of its own memberships.
    std::map<std::string, std::vector<std::string>> MyRoles;

    // The panel hears of every answer: a change of the tables, or the code of a refusal.
    std::function<void()> onChanged;
    std::function<void(const std::string& code)> onError;

    std::string kindName() const override { return "GuildController"; }

  private:
    online::BackendClient* Client(const char* call, std::initializer_list<const EntityKey*> keys);
    void Changed();
};
