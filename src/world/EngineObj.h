#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/Vector3.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace platform::ui {
class Graph;
class HolderContent;
}  // namespace platform::ui

namespace game {

class ECharacter;
class ESfx;

// The game's handle on one model or one effect of the presentation framework, in the battle
// scene or inside a window's graph. An effect started by a handle attaches to the model of its
// owner handle. A handle that shows nothing, or whose display died with its scene, does nothing.
class EngineObj {
public:
    using Callback = std::function<void()>;

    EngineObj() = default;
    EngineObj(const EngineObj&) = delete;
    EngineObj& operator=(const EngineObj&) = delete;

    // Empty, with owner (may be null) as the handle whose model its effects attach to.
    void Init(EngineObj* owner);
    void UnInit();
    // Lets go of what the handle shows and forgets the last angles.
    void DisposeEngineObj();

    bool HasRLEffect() const { return hasRLEffect; }
    bool HasRLCharacter() const { return hasRLCharacter; }
    // The model shown, or null.
    ECharacter* RLCharacter();
    // The model's named locator node; null without a model.
    platform::engine::Node* GetLocator(const std::string& name);

    // A model by asset key, starting with birthAniName ("battle_idle" when empty); onLoaded
    // runs when its asset has loaded.
    void LoadCharacter(const std::string& url, Callback onLoaded,
                       const std::string& birthAniName = "", const std::string& birthEffect = "");
    // An effect by asset key on the owner's model, aimed at target's model (target may be null).
    void PlayEffect(const std::string& url, EngineObj* target);
    // The effect ended by itself: forgotten without disposing.
    void OnSfxDisponse();
    void StopEffect();

    // The setters reach only what the handle shows. Positions come from ZvMath::LOGIC_TO_ENGINE.
    void SetPoision(const Vector3& position);
    void SetLocalPoision(const Vector3& position);
    // Pitch in degrees, direction in logic units (256 a full turn); a model ignores a repeat of
    // the angles it was last given.
    void SetRotate(float x, float y);
    void SetScale(float scale);
    void SetPlaySpeed(float speed);
    // The model's rate, else the effect's, else 0.
    float GetPlaySpeed();
    void SetEffectSpeed(float speed);
    void SetActive(bool active);
    void SetChangeColor(bool show);
    void PlayAnimation(const std::string& aniName);
    void SetLogicID(uint32_t id);

    // A model shown in a window's graph once loaded, at a local position and scale, yaw rotateY
    // in degrees; it plays its show sequence or defaultAni, then "battle_idle".
    void LoadUICharacter(const std::string& url, const Vector3& pos, float scale, float rotateY,
                         platform::ui::Graph* uiGraph, bool isPlayUIShow,
                         const std::string& defaultAni);
    void OnLoadUICharacterEnd();
    void OnUICharacterAniEnd(const std::string& name);
    void PlayUIEffect(const std::string& url, const Vector3& pos, float scale, float rotateY,
                      platform::ui::Graph* uiGraph);
    void OnLoadUIEffectEnd();
    void SetWrapTarget(platform::engine::Node* go, platform::ui::Graph* uiGraph);

    platform::engine::Ref<ESfx> m_RLEffect;
    platform::engine::Ref<ECharacter> m_RLCharacter;
    bool hasRLEffect = false;
    bool hasRLCharacter = false;
    EngineObj* m_OwnerObj = nullptr;
    std::shared_ptr<platform::ui::HolderContent> m_GoWrapper;
    platform::ui::Graph* m_UIGraph = nullptr;
    float _oldRotateX = -1.0f;
    float _oldRotateY = -1.0f;
    // The last position asked of the model: asked again, it is checked against where the model
    // stands before it is placed.
    Vector3 _lastModelPoision;
    bool _isPlayUIShow = false;
    std::string _uiDefaultAni;

private:
    // The shown display, checked against its reference; one that died clears its flag.
    ESfx* Effect();
    ECharacter* Model();
    // f as a callback that runs only while the handle still shows the display it was made for.
    template <class F>
    Callback WhileShown(F f) {
        return [this, serial = m_ShowSerial, f = std::move(f)] {
            if (serial == m_ShowSerial) {
                f();
            }
        };
    }
    // Tells a callback of an earlier display from one of the current display.
    uint64_t m_ShowSerial = 0;
};

}  // namespace game
