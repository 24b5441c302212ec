#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Node.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace game {

class PersonBirth;
class SceneRoot;

// The camera rig of a scene that shows the game world: where the main camera hangs for each
// camera type, the begin and quit clips of a battle, a short shake, and the fit of the camera to
// the UI root's shape. The rig of the newest scene is the instance. Main thread only.
class CameraManager final : public platform::engine::BehaviourOf<CameraManager> {
public:
    using Node = platform::engine::Node;
    using Camera = platform::engine::Camera;
    using Vec3 = platform::engine::Vec3;
    template <class T>
    using Ref = platform::engine::Ref<T>;

    static constexpr float kShakeSeconds = 0.2f;
    static constexpr float kReturnSeconds = 0.2f;
    // Squared distance in x and y under which the return puts the camera at rest.
    static constexpr float kSnapDistanceSq = 0.001f;
    static constexpr float kDegToRad = 0.01745f;

    // Written by the window framework (828 divided by the UI root height); not read here.
    static inline float uiAspect = 0.462f;
    // Whether the current scene is a game scene; the scene loading installs it. Unset: out of
    // game.
    static inline std::function<bool()> InGame;

    // Authored on the rig.
    Vec3 defaultPos;
    Vec3 mutlPos;
    // The first camera among the rig's children when not authored.
    Ref<Camera> defaultCamera;
    Ref<Node> defaultNode;
    Ref<Node> uiNode;
    Ref<platform::engine::ClipAnimation> _animation;
    Ref<Node> levelNode;
    Ref<platform::engine::AnimationClip> singleCameraClip;
    Ref<platform::engine::AnimationClip> mutlCameraClip;
    Ref<platform::engine::AnimationClip> quitCameraClip;
    float defaultFov = 15.0f;
    float designWidth = 828.0f;
    float designHeight = 1792.0f;
    bool uiScene = false;
    // The home scene's figure spawner, whose cabinet positions hold the card display.
    Ref<PersonBirth> birthNode;

    // The UI root size, aspect share and camera height of the last fit.
    float width = 828.0f;
    float height = 1792.0f;
    float asp = 1.0f;
    float cameraHeight = -2.0f;

    int32_t _cameraType = -1;
    bool _camaerAni = false;
    // The last shake asked for, as given.
    float m_LastShakeDir = 0.0f;
    float m_LastShakePower = 0.0f;
    // The shake: rest and target (world space), bounce time left and its length (0 when no
    // bounce runs), return time left; seconds.
    Vec3 _defaultPoision;
    Vec3 _aniEndPoision;
    float _aniTime = 0.0f;
    float _aniTotalTime = 0.0f;
    float _aniBackTime = 0.0f;
    // The scene's element root on the rig's node, added when the rig is created without one.
    Ref<SceneRoot> wujianRoot;

    // A rig made outside a scene is the instance at once; one in a scene becomes it when it
    // wakes.
    CameraManager();
    CameraManager(const CameraManager&) = default;
    ~CameraManager() override;
    CameraManager& operator=(const CameraManager&) = delete;

    // The rig of the current scene, or null.
    static CameraManager* Instance() { return s_Instance; }

    Camera* GetMainCamera() const { return m_MainCamera.Get(); }
    void SetMainCamera(Camera* camera) { m_MainCamera = Ref<Camera>(camera); }

    // True plays the begin clip of the current type, false the quit clip.
    void SetCameraAnimation(bool play);
    bool GetCameraAnimation() const { return _camaerAni; }
    // 0 and 1: one side seen from the bottom or the top, 2: both sides (co-operative), 3: the
    // camera under the UI node; any other value (4: the lobby) is only stored. Ignored in a UI
    // scene and without a main camera, apart from being stored.
    void SetCameraType(int32_t type);
    int32_t GetCameraType() const { return _cameraType; }
    // Fits the camera to the UI root's size: the field of view in a game scene, the camera
    // height elsewhere. Nothing while the root has no area.
    void ApplyScreenWidth();
    // A shake toward dir (degrees) of power world units.
    void CameraShark(float dir, float power);
    // True while a shake bounces or returns; camera clips of effects wait for neither.
    bool IsPlayAnimation() const { return _aniTime > 0.0f || _aniBackTime > 0.0f; }
    // The level node's yaw becomes dir, its other angles kept.
    void RotationScene(int32_t dir);
    // Passed on to the scene root; nothing without one.
    void CreateSceneElement(const std::string& key, const Vector3& position);
    void ChangeBattleRes(std::string bgKey, std::string landKey, std::string effectKey);

    // Whole degrees, folded into the first quadrant.
    static float Sin(float dir);
    static float Cos(float dir);
    // Bounce-out easing from b by c over d at time t.
    static float BounceOut(float t, float b, float c, float d);

    // "defaultPos", "mutlPos" ([x, y, z]), "defaultCamera", "_animation" (paths of nodes with
    // the component), "defaultNode", "uiNode", "levelNode" (node paths), "singleCameraClip",
    // "mutlCameraClip", "quitCameraClip" (clip addresses), "defaultFov", "designWidth",
    // "designHeight", "uiScene".
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Moves the camera under parent keeping its local values, then resets them.
    void HangCamera(Node* parent);

    static inline CameraManager* s_Instance = nullptr;
    Ref<Camera> m_MainCamera;
};

}  // namespace game
