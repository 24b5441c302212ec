#include "platform/ui/Stage.h"

#include "platform/engine/Node.h"
#include "platform/engine/Player.h"

namespace platform::ui {

Stage::Stage() {
    CreateCamera();
}

Stage::~Stage() {
    RemoveCamera();
}

bool Stage::CreateCamera() {
    RemoveCamera();
    // Without a player there is no scene graph to hold the node; the UI then has no camera.
    if (engine::Player::Current() == nullptr) {
        return false;
    }
    engine::Ref<engine::Node> node = engine::Node::Create(kCameraNodeName);
    if (!node) {
        return false;
    }
    engine::Node::Persist(node.Get());
    m_Camera = engine::Ref<engine::Camera>(node->AddComponent<engine::Camera>());
    return true;
}

void Stage::RemoveCamera() {
    if (engine::Camera* camera = m_Camera.Get()) {
        engine::Object::DestroyImmediate(camera->GetNode());
    }
    m_Camera = {};
}

}  // namespace platform::ui
