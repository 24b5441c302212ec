#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ECharacter.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace game {

class EDisplay;

// The home scene's card display on a persistent scene object: the models of the deck in use,
// one per display slot under the scene's cabinet positions, of which a few now and then play a
// "show" or "win" animation. The map change tells it when the home map is entered and left.
// Main thread only.
class PreloadAssets : public platform::engine::BehaviourOf<PreloadAssets> {
public:
    static constexpr std::size_t kSlotCount = 10;
    // Slots a show pass draws from: 0 to 8; the last slot is never drawn.
    static constexpr int32_t kShowSlots = 9;
    static constexpr int32_t kChanceScale = 10000;
    static constexpr const char* kTooFewPositionsText = "错误：场景中对应的陈列柜的位置不够.";

    // Model keys of the selected cards, in deck order.
    std::vector<std::string> currentCards;
    // The display slots, each empty or holding a model.
    std::array<platform::engine::Ref<ECharacter>, kSlotCount> _characters;
    // Lowest and highest pause between show passes, seconds.
    platform::engine::Vec2 nextRandomJianGe{0.0f, 0.0f};
    // Chances per 10,000 that a pass animates one more model.
    int32_t probability1 = 0;
    int32_t probability2 = 0;
    int32_t probability3 = 0;
    int32_t probability4 = 0;
    int32_t probability5 = 0;
    int32_t probability6 = 0;
    // Chance per 10,000 that an animated model plays "win" instead of "show".
    int32_t probabilityWin = 0;
    int32_t showCount = 0;
    float waitTime = 0.0f;
    float nextTime = 0.0f;
    // The slots of the current pass, in the order drawn.
    std::vector<int32_t> _uniqueNumbers;

    PreloadAssets();
    PreloadAssets(const PreloadAssets& other);
    ~PreloadAssets() override;
    PreloadAssets& operator=(const PreloadAssets&) = delete;

    // The display of the run, or null.
    static PreloadAssets* Instance() { return s_Instance; }

    // Keeps a copy of the keys; an empty list leaves the previous ones.
    void SelectedCards(const std::vector<std::string>& cards);
    // Makes the slots show the selection: a slot whose key changed loses its model, an empty one
    // gets a new model, and with enough cabinet positions each model goes under its own.
    void LoadPerson();
    // The home map was entered; the display waits for LoadPerson.
    virtual void InitLoad() {}
    // Another map was entered: every slot's model is disposed at once.
    virtual void UnloadCards();
    // The end of a show animation: back to "battle_idle".
    static void OnPlayEnd(EDisplay& model, const std::string& name);
    // Animates up to six distinct slots of 0 to 8.
    void ShowPass();
    // The model of the slot when it still holds one, else null.
    ECharacter* Slot(std::size_t index) const;

    // "nextRandomJianGe", "probability1".."probability6", "probabilityWin".
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    static inline PreloadAssets* s_Instance = nullptr;
};

}  // namespace game
