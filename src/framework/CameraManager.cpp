/*
 * Places, fits and shakes the main camera of a scene. Awake settles the scene root and the default
 * camera, Start makes that camera the main one, and later calls act on whichever main camera is
 * set then. SetCameraType picks parent and position, while ApplyScreenWidth sets the field of view
 * or the height. CameraShark records a rest point, a target and timers, and Update plays them out
 * in world space as a bounce followed by a return.
 */
#include "framework/CameraManager.h"

#include <cmath>
#include <utility>

#include "framework/ECamera.h"
#include "framework/EHelper.h"
#include "framework/PersonBirth.h"
#include "framework/SceneRoot.h"
#include "platform/engine/Time.h"
#include "platform/ui/Toolkit.h"

namespace game {

CameraManager::CameraManager() {
    s_Instance = this;
}

CameraManager::~CameraManager() {
    // Another rig may have become the instance in the meantime, so the pointer is cleared only by
    // its current holder.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void CameraManager::Awake() {
    s_Instance = this;
    SceneRoot* root = GetNode()->GetComponent<SceneRoot>();
    if (root == nullptr) {
        root = GetNode()->AddComponent<SceneRoot>();
    }
    wujianRoot = Ref<SceneRoot>(root);
    root->wujian = levelNode;
    if (!defaultCamera) {
        defaultCamera = Ref<Camera>(GetNode()->GetComponentInChildren<Camera>(true));
    }
}

void CameraManager::Start() {
    Camera* camera = defaultCamera.Get();
    // This has to precede HangCamera below, which takes the main camera rather than an argument.
    SetMainCamera(camera);
    if (camera != nullptr) {
        camera->SetEnabled(true);
        camera->SetFieldOfView(defaultFov);
        Node* node = EHelper::Reset(camera->GetNode());
        if (uiScene) {
            HangCamera(uiNode.Get());
        } else {
            node->SetLocalPosition(defaultPos);
        }
    }
    // The fit comes after the placement because outside a game scene it overwrites the whole local
    // position.
    ApplyScreenWidth();
    ECamera::Init();
}

// Needs a main camera, which is used without a check. With a null parent the camera stays where it
// hangs and is only reset.
void CameraManager::HangCamera(Node* parent) {
    Node* node = GetMainCamera()->GetNode();
    if (parent != nullptr) {
        node->SetParent(parent, false);
    }
    EHelper::Reset(node);
}

void CameraManager::SetCameraType(int32_t type) {
    // Stored ahead of the guard because SetCameraAnimation later picks its clip by this value.
    _cameraType = type;
    Camera* camera = GetMainCamera();
    if (camera == nullptr || uiScene) {
        return;
    }
    switch (type) {
        case 0:
        case 1:
        case 2:
            HangCamera(defaultNode.Get());
            RotationScene(type == 1 ? 180 : 0);
            // HangCamera has just reset the node, so the position must be set after it.
            camera->GetNode()->SetLocalPosition(type == 2 ? mutlPos : defaultPos);
            break;
        case 3:
            HangCamera(uiNode.Get());
            break;
        default:
            break;
    }
}

void CameraManager::RotationScene(int32_t dir) {
    if (Node* level = levelNode.Get()) {
        Vec3 angles = level->GetLocalEulerAngles();
        angles.y = static_cast<float>(dir);
        level->SetLocalEulerAngles(angles);
    }
}

// The flag changes even when no clip is chosen, as when playing with type 3 or the initial -1. The
// quit clip is the same for all types.
void CameraManager::SetCameraAnimation(bool play) {
    _camaerAni = play;
    if (!play) {
        ECamera::PlayOn(_animation.Get(), quitCameraClip);
    } else if (_cameraType == 0 || _cameraType == 1) {
        ECamera::PlayOn(_animation.Get(), singleCameraClip);
    } else if (_cameraType == 2) {
        ECamera::PlayOn(_animation.Get(), mutlCameraClip);
    }
}

void CameraManager::ApplyScreenWidth() {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (toolkit == nullptr) {
        return;
    }
    const platform::ui::Root& root = toolkit->GetRoot();
    const float rootWidth = root.GetActualWidth();
    // Dropping the fraction turns a height under 1 into zero, which the check below rejects. Its
    // negated comparisons also turn away NaN.
    const float rootHeight = std::trunc(root.GetActualHeight());
    // A root without area (before the first layout) has no shape to fit to.
    if (!(rootWidth > 0.0f) || !(rootHeight > 0.0f)) {
        return;
    }
    // The size is kept before the camera check, so it is up to date even without a main camera.
    width = rootWidth;
    height = rootHeight;
    Camera* camera = GetMainCamera();
    if (camera == nullptr) {
        return;
    }
    const float design = designWidth / designHeight;
    const float actual = width / height;
    asp = design / actual;
    // In a game scene this value is only stored and the node is not moved; elsewhere one of the
    // fixed heights below replaces it.
    cameraHeight = asp * -2.0f;
    if (InGame && InGame()) {
        // The same as defaultFov times asp: with the default sizes, a 1080 by 1920 root narrows 15
        // degrees to about 12.3.
        camera->SetFieldOfView(defaultFov / (actual / design));
        return;
    }
    // An asp below 1 means the root is wider for its height than the design. With the default
    // design size, 1080 by 1920 gives about 0.82 and so -2.85, while 1080 by 2400 gives about 1.03
    // and so -1.12.
    if (asp == 1.0f) {
        cameraHeight = -2.0f;
    } else if (asp < 0.85f) {
        cameraHeight = -2.85f;
    } else if (asp < 1.0f) {
        cameraHeight = -2.56f;
    } else {
        cameraHeight = -1.12f;
    }
    camera->GetNode()->SetLocalPosition({0.0f, cameraHeight, 0.0f});
}

void CameraManager::CameraShark(float dir, float power) {
    m_LastShakeDir = dir;
    m_LastShakePower = power;
    Camera* camera = GetMainCamera();
    if (camera == nullptr) {
        return;
    }
    ECamera::Stop();
    const Vec3 position = camera->GetNode()->GetPosition();
    // During a running shake the camera is off its rest point, so taking the position then would
    // make the displaced place the new rest. The test must come before _aniTime is set below.
    if (!IsPlayAnimation()) {
        _defaultPoision = position;
    }
    // A shake that interrupts a bounce is weakened by the share of time left: with 0.05 of 0.2
    // seconds to go, power 1 becomes 0.25. A total of 0 means no bounce is running and would also
    // divide by zero.
    if (_aniTotalTime != 0.0f) {
        power = power * _aniTime / _aniTotalTime;
    } else {
        _aniTotalTime = kShakeSeconds;
    }
    _aniTime = kShakeSeconds;
    // The offset is subtracted, so for a positive power dir 0 puts the target at a lower x and dir
    // 90 at a lower y.
    _aniEndPoision = {position.x - power * Cos(dir), position.y - power * Sin(dir), position.z};
}

void CameraManager::Update() {
    Camera* camera = GetMainCamera();
    if (camera == nullptr) {
        return;
    }
    const float dt = platform::engine::Time::GetDeltaTime();
    Node* node = camera->GetNode();
    if (_aniTime > 0.0f) {
        _aniTime -= dt;
        // The bounce ends without moving the camera in this frame; the return starts with the next
        // one. The total goes back to 0 because CameraShark reads any other value as a bounce
        // still running.
        if (_aniTime <= 0.0f) {
            _aniTime = 0.0f;
            _aniTotalTime = 0.0f;
            _aniBackTime = kReturnSeconds;
            _aniEndPoision = Vec3::Zero();
            return;
        }
        const float elapsed = _aniTotalTime - _aniTime;
        const Vec3& rest = _defaultPoision;
        node->SetPosition({BounceOut(elapsed, rest.x, _aniEndPoision.x - rest.x, _aniTotalTime),
                           BounceOut(elapsed, rest.y, _aniEndPoision.y - rest.y, _aniTotalTime),
                           rest.z});
    } else if (_aniBackTime > 0.0f) {
        _aniBackTime -= dt;
        const Vec3 at = node->GetPosition();
        const float dx = at.x - _defaultPoision.x;
        const float dy = at.y - _defaultPoision.y;
        // Each frame closes a tenth of the remaining gap, so an offset of 1 becomes 0.9, then
        // 0.81. Within about 0.032 units in x and y the camera is put exactly at rest, z included.
        if (dx * dx + dy * dy <= kSnapDistanceSq) {
            node->SetPosition(_defaultPoision);
        } else {
            node->SetPosition({at.x + (_defaultPoision.x - at.x) * 0.1f,
                               at.y + (_defaultPoision.y - at.y) * 0.1f,
                               at.z + (_defaultPoision.z - at.z) * 0.1f});
        }
    }
}

void CameraManager::CreateSceneElement(const std::string& key, const Vector3& position) {
    if (SceneRoot* root = wujianRoot.Get()) {
        root->CreateSceneElement(key, position.x, position.y, position.z);
    }
}

void CameraManager::ChangeBattleRes(std::string bgKey, std::string landKey, std::string effectKey) {
    if (SceneRoot* root = wujianRoot.Get()) {
        root->ChangeBattleRes(std::move(bgKey), std::move(landKey), std::move(effectKey));
    }
}

float CameraManager::Sin(float dir) {
    // fmod keeps the sign of its argument, so negative angles need a full turn added. For example
    // -30 becomes 330, falls in the last quadrant and is folded to -30 again, giving about -0.5;
    // 210.7 becomes 210 and also folds to -30.
    float d = std::fmod(std::floor(dir), 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    if (d <= 90.0f) {
        // already in the first quadrant
    } else if (d <= 180.0f) {
        d = 180.0f - d;
    } else if (d <= 270.0f) {
        d = -(d - 180.0f);
    } else {
        d = -(360.0f - d);
    }
    return std::sin(d * kDegToRad);
}

float CameraManager::Cos(float dir) {
    // Sin rounds down after the subtraction, so a fraction rounds the angle itself up: Cos(10.5)
    // is Sin(79), the cosine of 11 degrees.
    return Sin(90.0f - dir);
}

// Four parabolic arcs joined end to end, chosen by the share of time passed; d must not be zero.
// Halfway through, with b 0 and c 1, the second arc applies and gives about 0.766.
float CameraManager::BounceOut(float t, float b, float c, float d) {
    float u = t / d;
    if (u < 1.0f / 2.75f) {
        return c * (7.5625f * u * u) + b;
    }
    if (u < 2.0f / 2.75f) {
        u -= 1.5f / 2.75f;
        return c * (7.5625f * u * u + 0.75f) + b;
    }
    if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        return c * (7.5625f * u * u + 0.9375f) + b;
    }
    u -= 2.625f / 2.75f;
    return c * (7.5625f * u * u + 0.984375f) + b;
}

void CameraManager::ReadMembers(const platform::engine::Json& json,
                                platform::engine::ReadContext& ctx) {
    ctx.Read(json, "defaultPos", defaultPos);
    ctx.Read(json, "mutlPos", mutlPos);
    ctx.ReadComponent(json, "defaultCamera", defaultCamera);
    ctx.ReadNode(json, "defaultNode", defaultNode);
    ctx.ReadNode(json, "uiNode", uiNode);
    ctx.ReadComponent(json, "_animation", _animation);
    ctx.ReadNode(json, "levelNode", levelNode);
    ctx.ReadAsset(json, "singleCameraClip", singleCameraClip);
    ctx.ReadAsset(json, "mutlCameraClip", mutlCameraClip);
    ctx.ReadAsset(json, "quitCameraClip", quitCameraClip);
    ctx.Read(json, "defaultFov", defaultFov);
    ctx.Read(json, "designWidth", designWidth);
    ctx.Read(json, "designHeight", designHeight);
    ctx.Read(json, "uiScene", uiScene);
    ctx.ReadComponent(json, "birthNode", birthNode);
}

// Covers the references set at run time, wujianRoot and m_MainCamera, as well as the authored
// ones. A new Ref member belongs here too.
void CameraManager::VisitRefs(platform::engine::RefVisitor& visitor) {
    visitor(defaultCamera);
    visitor(defaultNode);
    visitor(uiNode);
    visitor(_animation);
    visitor(levelNode);
    visitor(singleCameraClip);
    visitor(mutlCameraClip);
    visitor(quitCameraClip);
    visitor(wujianRoot);
    visitor(m_MainCamera);
    visitor(birthNode);
}

}  // namespace game
