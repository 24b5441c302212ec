#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Material.h"
#include "platform/engine/MathColor.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Node.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture2D.h"

namespace game {

// A model's locator, authored on its template: the model's sockets, its renderers with their
// own material copies, and the material values that effects set and then push into every
// material at once. Main thread only.
class ELocator final : public platform::engine::BehaviourOf<ELocator> {
public:
    using Node = platform::engine::Node;
    using Color = platform::engine::Color;

    // The names the model shaders read.
    static constexpr const char* kAlpha = "_Alpha";
    static constexpr const char* kRimColor = "_RimColor";
    static constexpr const char* kRimParam = "_RimParam";
    static constexpr const char* kOutLineColor = "_OutLineColorOffset";
    static constexpr const char* kOutLineWidth = "_OutLineWithOffset";
    static constexpr const char* kEffectMap = "_EffectMap";
    static constexpr const char* kEffectPower = "_EffectPower";
    static constexpr const char* kShadowHeightOffset = "_ShadowHeightOffset";
    static constexpr const char* kChangeColorKeyword = "_CHANGECOLOR";

    // Authored attachment points.
    std::vector<platform::engine::Ref<Node>> socketList;
    // Every renderer under the object that was active at creation, their objects in the same
    // order, and all their materials renderer by renderer.
    std::vector<platform::engine::Ref<platform::engine::Renderer>> renderArrays;
    std::vector<platform::engine::Ref<Node>> sceneObjectArrays;
    std::vector<platform::engine::Ref<platform::engine::Material>> renderMaterials;
    bool active = false;
    int32_t _layer = 0;
    // Authored; not read.
    bool debugModel = false;
    platform::engine::Ref<platform::engine::ClipAnimation> _animation;
    // The visibility last given to Show.
    bool lastActive = false;
    // Sockets by their object's name.
    std::unordered_map<std::string, platform::engine::Ref<Node>> locatorMap;
    float matFade = 1.0f;
    Color matRimColor = Color::Clear();
    // The priority of the effect that holds the rim light; -1 when released.
    int32_t rimPriority = -1;
    // The rim parameters as last sent: (range, power, area, 1).
    platform::engine::Vec4 _matRimParam;
    float rimRange = 0.0f;
    float rimPower = 0.0f;
    float rimArea = 0.0f;
    // Its alpha is 1 while the outline is on, 0 while off.
    Color outLineColor = Color::Clear();
    bool enableOutLine = false;
    float outLineWidth = 1.0f;
    bool _changeColor = false;
    platform::engine::Ref<platform::engine::Texture2D> _maskTexture;
    float _maskPower = 0.0f;
    // The shadow offset last sent to the materials.
    float _lastShadowOffset = 0.0f;
    // Authored.
    float shadowOffset = 0.0f;
    // Set by the model once loading has ended; not read here.
    bool canUpdate = false;

    void Init();
    // Enables or disables every renderer; the same value again does nothing unless forced.
    void Show(bool value, bool isForce = false);
    // The socket of that name; the locator's own node without one.
    Node* FindSocket(const std::string& name) const;
    int32_t Layer() const { return _layer; }
    // Puts every renderer's object on the layer.
    void Layer(int32_t value);

    // Plain values: a setter stores only a value that differs, and no material changes until
    // ModifyParam.
    float Alpha() const { return matFade; }
    void Alpha(float value);
    const Color& RimColor() const { return matRimColor; }
    void RimColor(const Color& value);
    float RimRange() const { return rimRange; }
    void RimRange(float value);
    float RimPower() const { return rimPower; }
    void RimPower(float value);
    float RimArea() const { return rimArea; }
    void RimArea(float value);
    const Color& OutLineColor() const { return outLineColor; }
    void OutLineColor(const Color& value);
    float OutLineWidth() const { return outLineWidth; }
    void OutLineWidth(float value);
    float MaskPower() const { return _maskPower; }
    void MaskPower(float value);
    const platform::engine::Ref<platform::engine::Texture2D>& MaskTexture() const {
        return _maskTexture;
    }
    void MaskTexture(const platform::engine::Ref<platform::engine::Texture2D>& value);

    bool EnableOutLine() const { return enableOutLine; }
    // Off also makes the outline width 1.
    void EnableOutLine(bool value);
    bool ChangeColor() const { return _changeColor; }
    // A new value sets the change-colour keyword on every material at once.
    void ChangeColor(bool value);
    // With the flag, sets the change-colour keyword on every material to match ChangeColor.
    void ModifyMatOnce(bool flag);
    // Pushes the switched-on values into every material; a changed shadow offset always goes.
    void ModifyParam(bool enableAlpha, bool enableOutLine, bool rimEnable, bool enableMaskTexture);

    // "socketList" (node paths), "debugModel", "shadowOffset".
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override;

    ELocator() = default;
    ELocator(const ELocator&) = default;

protected:
    void Awake() override;

private:
    void SetKeyword(bool enabled);
};

}  // namespace game
