// Group widget: opacity and input of a whole subtree.
#pragma once

#include "engine/component.h"

namespace engine {

class Group : public Component {
  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    std::string kindName() const override { return "Group"; }
};

// Opacity of a node: the product of the alphas of the groups on it and its parents.
float EffectiveAlpha(const class Node& node);
// False when a group on the node or a parent takes no input.
bool ReceivesInput(const class Node& node);

}  // namespace engine
