// Players this run has seen on the boards, with what they publish: the guild panel lists their
// guilds and applications from it (the service has no directory of groups).
#pragma once

#include <map>
#include <string>

#include "online/backend_types.h"

struct KnownPlayer {
    std::string playerId;
    std::string displayName;
    std::string entityId;   // "EntityId"
    std::string guildId;    // "GuildId", the guild the player is in
    std::string guildName;  // "GuildName"
    std::string appliedTo;  // "GuildApplication", a guild the player asked to join
};

class KnownPlayers {
  public:
    static KnownPlayers& Running();
    // Records what a player's public data says (an earlier record of the player is replaced).
    void Note(const std::string& playerId, const std::string& displayName,
              const std::map<std::string, online::PlayerDataRecord>& data);
    const std::map<std::string, KnownPlayer>& All() const { return players_; }

    // Public data keys of the guild panel.
    static constexpr const char* kEntityKey = "EntityId";
    static constexpr const char* kGuildIdKey = "GuildId";
    static constexpr const char* kGuildNameKey = "GuildName";
    static constexpr const char* kApplicationKey = "GuildApplication";

  private:
    std::map<std::string, KnownPlayer> players_;
};
