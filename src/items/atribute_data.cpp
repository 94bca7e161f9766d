// Holder of one equipment slot on the hero equipment panel.
#include "items/atribute_data.h"

#include <string>

#include "state/currency_converter.h"

void AtributeData::SetAtributeValue() {
    if (attributeLabel) attributeLabel->SetText(CurrencyConverter::CurrencyToString(attributeValue));
}
