// The profile screen of a first start, over the whole window.
#pragma once

#include "engine/node.h"

struct PortraitDatabase;

namespace ProfileScreen {

// Node paths: ProfileScreen/Card/{Title, Portrait/{Left, Picture, Right}, Name/Input, TooShort,
// Languages/{en, pl}, Start, Version}.
engine::Node* Build(engine::Node& parent, const PortraitDatabase& portraits);

}  // namespace ProfileScreen
