/*
 * Fills up to ten slots with card models placed under the camera rig's positions and, after random
 * pauses, has a few of them play a one-off animation. SelectedCards stores the keys, LoadPerson
 * then brings the slots in line with them, and UnloadCards empties the slots. LateUpdate meanwhile
 * counts time towards the next ShowPass. The code reaches models through Slot, so an empty slot
 * and one with a disposed model are treated alike. Awake draws the first pause from the interval,
 * so ReadMembers has to have filled it by then.
 */
#include "framework/PreloadAssets.h"

#include <algorithm>

#include "framework/CameraManager.h"
#include "framework/EHelper.h"
#include "framework/PersonBirth.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace game {

namespace {

// The draw gives 0 to 9999, so a chance of 0 never hits, 10000 always does, and 2500 hits on a
// quarter of the values.
bool Chance(int32_t chance) {
    return platform::engine::Random::Range(0, PreloadAssets::kChanceScale) < chance;
}

}  // namespace

PreloadAssets::PreloadAssets() {
    s_Instance = this;
}

// The copy takes the settings and keys but starts with empty slots and zeroed timers, so it does
// not share the source's models. It does not become the instance until its Awake.
PreloadAssets::PreloadAssets(const PreloadAssets& other)
    : BehaviourOf(other),
      currentCards(other.currentCards),
      nextRandomJianGe(other.nextRandomJianGe),
      probability1(other.probability1),
      probability2(other.probability2),
      probability3(other.probability3),
      probability4(other.probability4),
      probability5(other.probability5),
      probability6(other.probability6),
      probabilityWin(other.probabilityWin) {}

PreloadAssets::~PreloadAssets() {
    // Another display may have taken over the pointer by now, and clearing it regardless would
    // unregister that one.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void PreloadAssets::Awake() {
    s_Instance = this;
    EHelper::DontDestroyOnLoad(GetNode());
    nextTime = platform::engine::Random::Range(nextRandomJianGe.x, nextRandomJianGe.y);
}

void PreloadAssets::LateUpdate() {
    waitTime += platform::engine::Time::GetDeltaTime();
    if (waitTime >= nextTime) {
        ShowPass();
        nextTime = platform::engine::Random::Range(nextRandomJianGe.x, nextRandomJianGe.y);
        // The time past the pause is dropped, not carried over, so a long frame leads to one pass
        // and not to several.
        waitTime = 0.0f;
    }
}

ECharacter* PreloadAssets::Slot(std::size_t index) const {
    ECharacter* model = index < kSlotCount ? _characters[index].Get() : nullptr;
    return model != nullptr && !model->isDisposed ? model : nullptr;
}

void PreloadAssets::ShowPass() {
    _uniqueNumbers.clear();
    showCount = 0;
    // Six independent rolls decide how many slots to draw. With chances 10000, 5000 and four zeros
    // the count is 1 or 2.
    for (int32_t chance :
         {probability1, probability2, probability3, probability4, probability5, probability6}) {
        if (Chance(chance)) {
            ++showCount;
        }
    }
    // Duplicates are drawn again: for a count of 3, draws 4, 7, 4, 1 give slots 4, 7, 1. The loop
    // can end because at most six distinct values are wanted out of nine.
    while (static_cast<int32_t>(_uniqueNumbers.size()) < showCount) {
        int32_t slot = platform::engine::Random::Range(0, kShowSlots);
        if (std::find(_uniqueNumbers.begin(), _uniqueNumbers.end(), slot) == _uniqueNumbers.end()) {
            _uniqueNumbers.push_back(slot);
        }
    }
    for (int32_t slot : _uniqueNumbers) {
        ECharacter* model = Slot(static_cast<std::size_t>(slot));
        // An empty slot still uses up its draw, so a pass may animate fewer models than it
        // counted.
        if (model == nullptr) {
            continue;
        }
        model->oncePlayEnd = &PreloadAssets::OnPlayEnd;
        model->AnimationName(Chance(probabilityWin) ? "win" : "show");
    }
}

void PreloadAssets::OnPlayEnd(EDisplay& model, const std::string& name) {
    (void)name;
    // Cleared before the idle starts, so that the end of "battle_idle" does not lead back here.
    model.oncePlayEnd = nullptr;
    model.AnimationName("battle_idle");
}

void PreloadAssets::SelectedCards(const std::vector<std::string>& cards) {
    if (cards.empty() || &cards == &currentCards) {
        return;
    }
    currentCards = cards;
}

void PreloadAssets::LoadPerson() {
    if (currentCards.empty()) {
        return;
    }
    // First drop what no longer fits, then fill the gaps. Going from keys A, B, C to A, C keeps
    // slot 0, destroys slots 1 and 2, and then creates C in slot 1; models do not move between
    // slots.
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        ECharacter* model = Slot(i);
        if (model != nullptr && (i >= currentCards.size() || model->url != currentCards[i])) {
            model->Destroy();
            _characters[i] = nullptr;
        }
    }
    for (std::size_t i = 0; i < currentCards.size() && i < kSlotCount; ++i) {
        if (Slot(i) != nullptr) {
            continue;
        }
        _characters[i] = nullptr;
        // The callback needs the model that Create is only about to return, so it captures a
        // shared holder which this assignment fills.
        auto holder = std::make_shared<platform::engine::Ref<ECharacter>>();
        *holder = ECharacter::Create(currentCards[i], "idle", [holder] {
            if (ECharacter* loaded = holder->Get()) {
                loaded->Layer(platform::engine::Layers::NameToLayer("Default"));
            }
        });
        _characters[i] = *holder;
    }
    CameraManager* rig = CameraManager::Instance();
    // The models stay loaded but unplaced here. A later call can still place them, since the last
    // loop covers kept models as well as new ones.
    if (rig == nullptr) {
        return;
    }
    const PersonBirth* birth = rig->birthNode.Get();
    // Placement is all or nothing: with 8 cards and 7 positions no model is moved.
    if (birth == nullptr || birth->chengLieGuiList.size() < currentCards.size()) {
        platform::engine::EngineLog::Instance().Write(platform::engine::EngineLog::Severity::Error,
                                                      kTooFewPositionsText);
        return;
    }
    for (std::size_t i = 0; i < kSlotCount && i < birth->chengLieGuiList.size(); ++i) {
        ECharacter* model = Slot(i);
        platform::engine::Node* position = birth->chengLieGuiList[i].Get();
        if (model != nullptr && position != nullptr) {
            model->GetNode()->SetParent(position, false);
        }
    }
}

void PreloadAssets::UnloadCards() {
    // The test compares before it decrements, so the unsigned index runs from 9 down to 0 and the
    // loop ends without using a wrapped value.
    for (std::size_t i = kSlotCount; i-- > 0;) {
        if (ECharacter* model = Slot(i)) {
            model->Dispose();
        }
        _characters[i] = nullptr;
    }
}

void PreloadAssets::ReadMembers(const platform::engine::Json& json,
                                platform::engine::ReadContext& ctx) {
    ctx.Read(json, "nextRandomJianGe", nextRandomJianGe);
    ctx.Read(json, "probability1", probability1);
    ctx.Read(json, "probability2", probability2);
    ctx.Read(json, "probability3", probability3);
    ctx.Read(json, "probability4", probability4);
    ctx.Read(json, "probability5", probability5);
    ctx.Read(json, "probability6", probability6);
    ctx.Read(json, "probabilityWin", probabilityWin);
}

void PreloadAssets::VisitRefs(platform::engine::RefVisitor& visitor) {
    for (platform::engine::Ref<ECharacter>& slot : _characters) {
        visitor(slot);
    }
}

}  // namespace game
