// The players seen on the boards.
#include "online/known_players.h"

#include "engine/runtime.h"

KnownPlayers& KnownPlayers::Running() {
    return engine::Runtime::Current().PerRun<KnownPlayers>();
}

void KnownPlayers::Note(const std::string& playerId, const std::string& displayName,
                        const std::map<std::string, online::PlayerDataRecord>& data) {
    // The id is the map key, so a record without one is dropped.
    if (playerId.empty()) return;
    KnownPlayer p;
    p.playerId = playerId;
    p.displayName = displayName;
    // A key the player has not published reads as an empty string, the same as one published
    // empty.
    auto read = [&data](const char* key) {
        const auto it = data.find(key);
        return it == data.end() ? std::string{} : it->second.value;
    };
    p.entityId = read(kEntityKey);
    p.guildId = read(kGuildIdKey);
    p.guildName = read(kGuildNameKey);
    p.appliedTo = read(kApplicationKey);
    // The whole record is replaced, so a key absent from the newer data clears its older value.
    players_[playerId] = std::move(p);
}
