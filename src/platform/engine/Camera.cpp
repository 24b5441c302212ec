#include "platform/engine/Camera.h"

#include <algorithm>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"

namespace platform::engine {

namespace {

std::string NameOf(const Camera* camera) {
    return camera != nullptr && camera->GetNode() != nullptr ? camera->GetNode()->GetName()
                                                             : std::string("null");
}

}  // namespace

const std::vector<Ref<Camera>>& Camera::GetStack() {
    std::erase_if(m_Stack, [](const Ref<Camera>& camera) { return !camera; });
    return m_Stack;
}

bool Camera::AddToStack(Camera* overlay) {
    const char* why = nullptr;
    if (overlay == nullptr || !overlay->IsAlive()) {
        why = "no camera";
    } else if (overlay == this) {
        why = "the camera itself";
    } else if (overlay->GetRenderType() != RenderType::Overlay) {
        why = "a base camera";
    } else if (std::find(GetStack().begin(), GetStack().end(), Ref<Camera>(overlay)) !=
               m_Stack.end()) {
        why = "already in the stack";
    }
    if (why != nullptr) {
        EngineLog::Instance().Write(
            EngineLog::Severity::Warning,
            "camera stack of " + NameOf(this) + ": " + NameOf(overlay) + " refused (" + why + ")");
        return false;
    }
    m_Stack.emplace_back(overlay);
    return true;
}

bool Camera::RemoveFromStack(Camera* overlay) {
    auto it = std::find(m_Stack.begin(), m_Stack.end(), Ref<Camera>(overlay));
    if (overlay == nullptr || it == m_Stack.end()) {
        return false;
    }
    m_Stack.erase(it);
    return true;
}

void Camera::ReadMembers(const Json& json, ReadContext& ctx) {
    ctx.Read(json, "fieldOfView", m_FieldOfView);
    ctx.Read(json, "nearClipPlane", m_Near);
    ctx.Read(json, "farClipPlane", m_Far);
    ctx.Read(json, "backgroundColor", m_Background);
    std::string text;
    if (ctx.Read(json, "renderType", text)) {
        if (text == "Base" || text == "Overlay") {
            m_RenderType = text == "Base" ? RenderType::Base : RenderType::Overlay;
        } else {
            ctx.Fail(json, "renderType", "expected \"Base\" or \"Overlay\"");
        }
    }
    if (ctx.Read(json, "clearFlags", text)) {
        static const char* const kNames[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
        auto found = std::find(std::begin(kNames), std::end(kNames), text);
        if (found == std::end(kNames)) {
            ctx.Fail(json, "clearFlags",
                     "expected \"Skybox\", \"SolidColor\", \"Depth\" or \"Nothing\"");
        } else {
            m_ClearFlags = static_cast<ClearFlags>(found - std::begin(kNames));
        }
    }
}

}  // namespace platform::engine
