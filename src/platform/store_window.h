// The desktop store's window: "not available in this version", or the demo store's question.
#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/node.h"

namespace platform {

class DesktopStore;

// Node paths inside the window (named "StoreWindow"): Card/{Badge, Icon, Title, Text, Product,
// Buttons/{Confirm, Close}}. Confirm exists in the demo only.
class StoreWindow : public engine::Component {
  public:
    static StoreWindow* Show(engine::Node& popups, std::weak_ptr<DesktopStore> store, bool demo,
                             const std::string& product);

    void Confirm();
    void Close();

    engine::Button* confirmButton = nullptr;  // null outside the demo
    engine::Button* closeButton = nullptr;

    void OnDestroy() override;
    std::string kindName() const override { return "StoreWindow"; }

  private:
    void Finish(bool confirmed);

    std::weak_ptr<DesktopStore> store_;
    bool finished_ = false;
};

}  // namespace platform
