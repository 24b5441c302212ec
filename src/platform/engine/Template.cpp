/*
 * Keeps a node hierarchy as the source of copies: both Instantiate forms hand its root to
 * Node::Copy, one with a keepWorld choice, the other with a position and rotation.
 */
#include "platform/engine/Template.h"

#include "platform/engine/Node.h"

namespace platform::engine {

Template::Template(std::string name, Node* root) : Object(std::move(name)), m_Root(root) {}

void Template::OnTeardown() {
    DestroyImmediate(m_Root);
}

Ref<Node> Object::Instantiate(const Template* source, Node* parent, bool keepWorld) {
    // A null source becomes a null root, which Node::Copy receives as such.
    return Node::Copy(source != nullptr ? source->GetRoot() : nullptr, parent, keepWorld, nullptr,
                      nullptr);
}

Ref<Node> Object::Instantiate(const Template* source, const Vec3& position, const Quat& rotation,
                              Node* parent) {
    return Node::Copy(source != nullptr ? source->GetRoot() : nullptr, parent, false, &position,
                      &rotation);
}

}  // namespace platform::engine
