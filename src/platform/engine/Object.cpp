/*
 * Ends objects, either at once or by queueing them with the current player, and turns both
 * Instantiate forms for nodes into a single Node::Copy call.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Node.h"
#include "platform/engine/Player.h"

namespace platform::engine {

Object::~Object() = default;

void Object::Destroy(Object* object) {
    Player* player = Player::Current();
    if (object == nullptr || !object->IsAlive() || object->m_Destroying || player == nullptr) {
        return;
    }
    player->DeferDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr || !object->IsAlive() || object->m_Destroying) {
        return;
    }
    // Set before OnTeardown, so that a destroy call for the same object made during its own
    // teardown returns at the test above instead of running it twice.
    object->m_Destroying = true;
    object->OnTeardown();
    if (ObjectTable* table = ObjectTable::Current()) {
        table->Remove(object);
        table->Collect();
    }
}

Ref<Node> Object::Instantiate(const Node* source, Node* parent, bool keepWorld) {
    return Node::Copy(source, parent, keepWorld, nullptr, nullptr);
}

Ref<Node> Object::Instantiate(const Node* source, const Vec3& position, const Quat& rotation,
                              Node* parent) {
    return Node::Copy(source, parent, false, &position, &rotation);
}

}  // namespace platform::engine
