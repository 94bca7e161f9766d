// Sound effects from the state.
#include "session/sound_cues.h"

#include "engine/platform.h"
#include "engine/runtime.h"
#include "session/save_load_data.h"
#include "state/player.h"

void SoundCues::Update() {
    if (!saveLoadData) saveLoadData = engine::Runtime::Current().FindObjectOfType<SaveLoadData>();
    // Loading a save is no event.
    if (!saveLoadData || !SaveLoadData::isDataLoaded) {
        seen_.reset();
        return;
    }
    const Seen now{Player::MonstersKilled, Player::ItemsCollected, Player::PlayerLevel,
                   Player::CurrentHealth};
    if (seen_) {
        // One effect a frame, the one that matters most.
        if (now.level > seen_->level)
            engine::PlaySound(engine::Sfx::LevelUp);
        else if (now.kills > seen_->kills)
            engine::PlaySound(engine::Sfx::Victory);
        else if (now.items > seen_->items)
            engine::PlaySound(engine::Sfx::Loot);
        else if (now.health < seen_->health)
            engine::PlaySound(engine::Sfx::Blow);
    }
    seen_ = now;
}
