#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Node.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace game {

// One figure slot of the home scene: its number and the figure's animation.
struct PersonData {
    int32_t index = 0;
    platform::engine::Ref<platform::engine::ClipAnimation> animation;
};

// The home scene's figure spawner: its figures start hidden and are shown one at a time by
// slot; it also holds the display-cabinet positions the card display places models under.
class PersonBirth : public platform::engine::BehaviourOf<PersonBirth> {
public:
    // Authoring values; nothing reads them.
    int32_t debugIndex = 0;
    bool autoAdd = false;
    platform::engine::Ref<platform::engine::Node> shikuai;

    std::vector<PersonData> persons;
    std::vector<platform::engine::Ref<platform::engine::Node>> chengLieGuiList;

    PersonBirth() = default;
    PersonBirth(const PersonBirth&) = default;
    ~PersonBirth() override;

    // Shows and animates the first hidden figure of that slot; nothing when there is none.
    virtual void ShowPersonPos(int32_t index);

    // "debugIndex", "autoAdd", "shikuai" (node path), "persons" ([{"index", "animation": path
    // of a node with a ClipAnimation}]), "chengLieGuiList" (node paths).
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override;

protected:
    void Start() override;
};

}  // namespace game
