// One pack of the shop: a crystal pack for gold, or a pack bought with money through the store.
#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "engine/store.h"

class ShopController;

class CurrShopItem : public engine::Component {
  public:
    enum class Type : int { gold = 0, silver = 1, founderpack = 2, crystalpack = 3, specialpack = 4 };
    static const char* TypeName(Type type);

    // The entry's button: a crystal pack is paid in gold here, any other pack asks the store.
    void Press();
    // The store reports this entry's pack bought: grants it.
    void buyItem();
    // The store reports this entry's purchase failed: grants nothing and says so.
    void error(engine::Store::Failure failure);
    // Takes the gold price and grants the crystals, both or neither.
    bool BuyCrystalPack();
    void addFounderPack();
    engine::Routine wait();

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    Type type = Type::gold;
    bool isOneTime = false;
    int value = 0;
    int silverValue = 0;
    std::string keyValue;
    int numberOfRandomCrystals = 0;
    int GoldCost = 0;
    engine::Label* costLabel = nullptr;  // parameter "VALUE"
    std::string image, fouderPackImage;
    std::string FryliteImage = "Crystals/Frylite", InumImage = "Crystals/Inum", UldarImage = "Crystals/Uldar",
                ErroteImage = "Crystals/Errote";
    engine::Node* gameObjectToHide = nullptr;
    engine::Button* button = nullptr;
    std::string product;  // the store's name of the pack
    ShopController* controller = nullptr;

    std::string kindName() const override { return "CurrShopItem"; }

  private:
    bool Owned() const;
    void Bought(const std::string& transaction);
    void Unsubscribe();

    std::shared_ptr<engine::Store> store_;
    engine::Store::SubscriptionId bought_ = 0, failed_ = 0;
};
