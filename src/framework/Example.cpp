/*
 * Runs a small test scene with one target and one shown model, casting a card's skills and
 * steering effects to the target. ShowCard goes through ShowModel and then records the card, whose
 * skills PlaySkill looks up in the tables on every cast. ShowIdleBreaker hooks the model's
 * animation-end callback to switch between two animations. LaunchFly queues flights, which Update
 * moves and drops once they end.
 */
#include "framework/Example.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonTexts.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace game {

namespace {

void Effect(const std::string& key, const platform::engine::Ref<ECharacter>& owner) {
    if (!key.empty()) {
        ESfx::Create(key, owner);
    }
}

}  // namespace

void Example::ShowTarget() {
    if (ECharacter* old = target.Get()) {
        old->Dispose();
    }
    target = ECharacter::Create(kTargetKey, kIdle);
}

bool Example::ShowCard(int32_t id) {
    const NpcRepresent* look = UICommonFun::GetCardRepresent(id, 0);
    if (look == nullptr) {
        return false;
    }
    ShowModel(look->path);
    // ShowModel sets cardID back to 0, so the id has to be stored after this call.
    cardID = id;
    return true;
}

void Example::ShowModel(const std::string& key) {
    if (ECharacter* old = model.Get()) {
        // Unhooked before disposal, so that an animation end reported by the old model cannot
        // count toward the new one's idle loops.
        old->OnAnimationPlayEnd = nullptr;
        old->Dispose();
    }
    cardID = 0;
    idleLoops = 0;
    model = ECharacter::Create(key, kIdle);
}

const NpcTemplate* Example::CardNpc() const {
    const ConfigExport* tables = ConfigManager::Tables();
    const CardSetting* card = tables != nullptr ? tables->GetCardSetting(cardID) : nullptr;
    return card != nullptr ? tables->GetNpcTemplate(ConfigManager::Inst->GetCardNpcID(card, 0))
                           : nullptr;
}

bool Example::PlaySkill(int32_t index) {
    const NpcTemplate* npc = CardNpc();
    ECharacter* shown = model.Get();
    if (npc == nullptr || shown == nullptr || index < 1 || index > 3) {
        return false;
    }
    // The index counts from 1: index 2 reads ids[1], the second skill.
    const int32_t ids[] = {npc->skillid_1, npc->skillid_2, npc->skillid_3};
    const Skill* skill = ConfigManager::Tables()->GetSkill(ids[index - 1]);
    if (skill == nullptr) {
        return false;
    }
    // Only the first entry of the animation and tag lists is used; an empty list skips its own
    // step and the others still run.
    if (!skill->animname.empty()) {
        shown->AnimationName(skill->animname.front());
    }
    if (!skill->tagname.empty()) {
        Effect(skill->tagname.front(), model);
    }
    Effect(skill->hiteffect, target);
    if (!skill->effectname.empty()) {
        if (ESfx* effect = ESfx::Create(skill->effectname, {}).Get()) {
            effect->SetPosition(3.0f, 0.0f, 3.0f);
        }
    }
    return true;
}

void Example::ShowIdleBreaker(const std::string& key) {
    ShowModel(key);
    if (ECharacter* shown = model.Get()) {
        shown->OnAnimationPlayEnd =
            [self = platform::engine::Ref<Example>(this)](const std::string& name) {
                if (Example* example = self.Get()) {
                    example->OnModelLoop(name);
                }
            };
    }
}

void Example::OnModelLoop(const std::string& name) {
    ECharacter* shown = model.Get();
    if (shown == nullptr) {
        return;
    }
    if (name == kBreakAnimation) {
        idleLoops = 0;
        shown->AnimationName(kIdle);
        return;
    }
    if (name != kIdle) {
        return;
    }
    ++idleLoops;
    // The whole-number Range gives 0 or 1. Loops 1 to 3 do not roll, the fourth is the first that
    // can break, and a lost roll leaves the count standing, so the fifth rolls again.
    if (idleLoops > kIdleLoopsBeforeBreak && platform::engine::Random::Range(0, 2) == 0) {
        idleLoops = 0;
        shown->AnimationName(kBreakAnimation);
    }
}

void Example::LaunchFly() {
    ESfx* effect = ESfx::Create(kFlyKey, {}).Get();
    if (effect == nullptr) {
        return;
    }
    float x = platform::engine::Random::Range(0.0f, 5.0f);
    float y = platform::engine::Random::Range(0.0f, 2.2f);
    float z = platform::engine::Random::Range(0.0f, 5.0f);
    effect->SetPosition(x, y, z);
    flights.push_back({platform::engine::Ref<ESfx>(effect), 0.0f});
}

void Example::Update() {
    float dt = platform::engine::Time::GetDeltaTime();
    const ECharacter* goal = target.Get();
    platform::engine::Vec3 to = goal != nullptr ? goal->Position() : platform::engine::Vec3{};
    std::erase_if(flights, [&](Flight& flight) {
        ESfx* effect = flight.effect.Get();
        // An effect can end before its flight does; its entry is then dropped without another
        // Dispose.
        if (effect == nullptr || effect->isDisposed) {
            return true;
        }
        flight.elapsed += dt;
        if (flight.elapsed >= kFlySeconds) {
            effect->Dispose();
            return true;
        }
        platform::engine::Vec3 at = effect->Position();
        // At age 1 second an effect 10 units away moves 10 * (1 * 0.1) = 1 unit in this frame; at
        // 2 seconds the same distance gives 2 units.
        effect->Position(at + (to - at) * (flight.elapsed * kFlyShare));
        return false;
    });
}

void Example::VisitRefs(platform::engine::RefVisitor& visitor) {
    visitor(target);
    visitor(model);
    for (Flight& flight : flights) {
        visitor(flight.effect);
    }
}

}  // namespace game
