#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace game {

// The framework's root on a persistent scene object: the parents of every model display and of
// every effect display, which the debug console switches off to hide them all.
class Corvex final : public platform::engine::BehaviourOf<Corvex> {
public:
    static inline platform::engine::Ref<Corvex> Instance;

    platform::engine::Ref<platform::engine::Node> PlayerRoot;
    platform::engine::Ref<platform::engine::Node> SfxRoot;

    // "PlayerRoot", "SfxRoot": node paths.
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override {
        visitor(PlayerRoot);
        visitor(SfxRoot);
    }

protected:
    void Awake() override;
};

}  // namespace game
