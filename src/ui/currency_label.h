// A label that mirrors one currency of the state, for screens that hide the top bar.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/label.h"

class CurrencyLabel : public engine::Component {
  public:
    enum class Currency { Gold, Silver, Dust };

    CurrencyLabel(Currency currency, engine::Label* label) : currency(currency), label(label) {}

    // Writes the amount when it changed since the last frame.
    void Update() override;

    Currency currency;
    engine::Label* label;

    std::string kindName() const override { return "CurrencyLabel"; }

  private:
    int64_t shown_ = INT64_MIN;
};
