// The platform services in use.
#include "engine/platform.h"

namespace engine {

Platform& Platform::Instance() {
    static Platform p;
    return p;
}

}  // namespace engine

namespace engine {

void PlaySound(Sfx effect) {
    if (const auto& out = Platform::Instance().sound) out->Play(effect);
}

}  // namespace engine
