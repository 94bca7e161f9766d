// Holder of one equipment slot on the hero equipment panel: its slot widget.
#pragma once

#include "engine/component.h"
#include "engine/image.h"

class AttributeItem;

class AtributeData : public engine::Component {
  public:
    engine::Image* currentItemImage = nullptr;
    AttributeItem* attributeItem = nullptr;

    std::string kindName() const override { return "AtributeData"; }
};
