// Holder of one equipment slot on the hero equipment panel: its value text and its slot widget.
#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"

class AttributeItem;

class AtributeData : public engine::Component {
  public:
    // Writes attributeValue as a decimal number into attributeLabel.
    void SetAtributeValue();
    int SetAttributeValue() { return 0; }

    int attributeValue = 0;
    engine::Label* attributeLabel = nullptr;
    engine::Image* currentItemImage = nullptr;
    AttributeItem* attributeItem = nullptr;

    std::string kindName() const override { return "AtributeData"; }
};
