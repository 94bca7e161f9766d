// Holder of one equipment slot on the hero equipment panel.
#include "items/atribute_data.h"

#include <string>

void AtributeData::SetAtributeValue() {
    if (attributeLabel) attributeLabel->SetText(std::to_string(attributeValue));
}
