/*
 * Gathers a model's renderers, materials and sockets, then passes visibility, layer and effect
 * values on to them. Awake fills the lists and calls Init for the starting values; renderers added
 * later are not covered. Setters such as Alpha and RimRange only fill fields, and ModifyParam
 * copies the chosen groups into the materials. Show, Layer and the change-colour keyword act at
 * once. Listed objects may have gone, so loops test each one before use.
 */
#include "framework/ELocator.h"

#include <string>

namespace game {

using platform::engine::ClipAnimation;
using platform::engine::Material;
using platform::engine::Ref;
using platform::engine::Renderer;
using platform::engine::Texture2D;
using platform::engine::Vec4;

void ELocator::Awake() {
    Node* node = GetNode();
    _animation = Ref<ClipAnimation>(node->GetComponent<ClipAnimation>());
    renderArrays.clear();
    sceneObjectArrays.clear();
    renderMaterials.clear();
    for (Renderer* renderer : node->GetComponentsInChildren<Renderer>()) {
        renderArrays.emplace_back(renderer);
        sceneObjectArrays.emplace_back(renderer->GetNode());
        for (const Ref<Material>& material : renderer->GetMaterials()) {
            renderMaterials.push_back(material);
        }
    }
    locatorMap.clear();
    // Keys are the names the sockets have now: a later rename is not followed, and of two sockets
    // with one name the last in socketList wins.
    for (const Ref<Node>& socket : socketList) {
        if (Node* found = socket.Get()) {
            locatorMap[found->GetName()] = socket;
        }
    }
    _matRimParam = Vec4{};
    Init();
}

// Resets fields only, touching no renderer or material. lastActive becomes false whatever the
// renderers really show, so a following Show(false) reaches them only with isForce.
void ELocator::Init() {
    active = false;
    lastActive = false;
    matFade = 1.0f;
    outLineWidth = 1.0f;
    Alpha(1.0f);
    rimPower = 0.0f;
}

void ELocator::Show(bool value, bool isForce) {
    if (value == lastActive && !isForce) {
        return;
    }
    lastActive = value;
    for (const Ref<Renderer>& renderer : renderArrays) {
        if (Renderer* r = renderer.Get()) {
            r->SetEnabled(value);
        }
    }
}

ELocator::Node* ELocator::FindSocket(const std::string& name) const {
    if (!socketList.empty()) {
        auto found = locatorMap.find(name);
        if (found != locatorMap.end()) {
            // A socket that went away with its branch leaves the locator's own node.
            if (Node* socket = found->second.Get()) {
                return socket;
            }
        }
    }
    return GetNode();
}

void ELocator::Layer(int32_t value) {
    _layer = value;
    for (const Ref<Node>& object : sceneObjectArrays) {
        if (Node* node = object.Get()) {
            node->SetLayer(value);
        }
    }
}

void ELocator::Alpha(float value) {
    matFade = value;
}

void ELocator::RimColor(const Color& value) {
    matRimColor = value;
}

void ELocator::RimRange(float value) {
    rimRange = value;
}

void ELocator::RimPower(float value) {
    rimPower = value;
}

void ELocator::RimArea(float value) {
    rimArea = value;
}

void ELocator::OutLineColor(const Color& value) {
    outLineColor = value;
}

void ELocator::OutLineWidth(float value) {
    outLineWidth = value;
}

void ELocator::MaskPower(float value) {
    _maskPower = value;
}

void ELocator::MaskTexture(const Ref<Texture2D>& value) {
    _maskTexture = value;
}

// The materials keep their outline until ModifyParam runs with its outline argument true, so
// switching off needs one more such call to send alpha 0 and width 1.
void ELocator::EnableOutLine(bool value) {
    outLineColor.a = value ? 1.0f : 0.0f;
    enableOutLine = value;
    if (!value) {
        OutLineWidth(1.0f);
    }
}

void ELocator::ChangeColor(bool value) {
    if (value == _changeColor) {
        return;
    }
    _changeColor = value;
    SetKeyword(value);
}

void ELocator::ModifyMatOnce(bool flag) {
    if (flag) {
        SetKeyword(_changeColor);
    }
}

void ELocator::SetKeyword(bool enabled) {
    for (const Ref<Material>& material : renderMaterials) {
        Material* m = material.Get();
        if (m == nullptr) {
            continue;
        }
        if (enabled) {
            m->EnableKeyword(kChangeColorKeyword);
        } else {
            m->DisableKeyword(kChangeColorKeyword);
        }
    }
}

// The outline argument hides the field of the same name, so it alone decides whether the outline
// is sent. A group that is off leaves the materials' earlier values in place.
void ELocator::ModifyParam(bool enableAlpha, bool enableOutLine, bool rimEnable,
                           bool enableMaskTexture) {
    if (rimEnable) {
        _matRimParam = Vec4{rimRange, rimPower, rimArea, 1.0f};
    }
    for (const Ref<Material>& material : renderMaterials) {
        Material* m = material.Get();
        if (m == nullptr) {
            continue;
        }
        if (enableAlpha) {
            m->SetFloat(kAlpha, matFade);
        }
        if (rimEnable) {
            m->SetColor(kRimColor, matRimColor);
            m->SetVector(kRimParam, _matRimParam);
        }
        if (enableOutLine) {
            m->SetColor(kOutLineColor, outLineColor);
            m->SetFloat(kOutLineWidth, outLineWidth);
        }
        if (enableMaskTexture) {
            m->SetTexture(kEffectMap, _maskTexture);
            m->SetFloat(kEffectPower, _maskPower);
        }
    }
    // _lastShadowOffset starts at 0, so an authored 0 causes no send, while 0.2 goes out on the
    // first call and not again until it changes.
    if (shadowOffset != _lastShadowOffset) {
        for (const Ref<Material>& material : renderMaterials) {
            if (Material* m = material.Get()) {
                m->SetFloat(kShadowHeightOffset, shadowOffset);
            }
        }
        _lastShadowOffset = shadowOffset;
    }
}

void ELocator::ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx) {
    std::vector<std::string> sockets;
    // Awake builds locatorMap from this list, so sockets read after Awake are not found by name
    // until it runs again.
    if (ctx.Read(json, "socketList", sockets)) {
        socketList.clear();
        for (const std::string& path : sockets) {
            socketList.emplace_back(ctx.Node(path));
        }
    }
    ctx.Read(json, "debugModel", debugModel);
    ctx.Read(json, "shadowOffset", shadowOffset);
}

void ELocator::VisitRefs(platform::engine::RefVisitor& visitor) {
    visitor(socketList);
    visitor(renderArrays);
    visitor(sceneObjectArrays);
    visitor(renderMaterials);
    visitor(_animation);
    visitor(_maskTexture);
    // The map's values are separate copies of the references in socketList, so visiting that list
    // alone would not reach them.
    for (auto& [name, socket] : locatorMap) {
        visitor(socket);
    }
}

}  // namespace game
