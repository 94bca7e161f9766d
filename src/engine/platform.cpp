// The platform services in use.
#include "engine/platform.h"

namespace engine {

Platform& Platform::Instance() {
    static Platform p;
    return p;
}

}  // namespace engine
