#pragma once
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace platform::engine {

class Node;

// A loaded template: a node hierarchy outside every scene. Its nodes are never active, so their
// components get no callbacks; only Object::Instantiate reads it. Destroying the template
// destroys the hierarchy; copies made from it stay.
class Template final : public Object {
public:
    // Takes a detached root (one that belongs to no scene and has no parent).
    Template(std::string name, Node* root);

    // Null once the template was destroyed.
    Node* GetRoot() const { return m_Root.Get(); }

protected:
    void OnTeardown() override;

private:
    Ref<Node> m_Root;
};

}  // namespace platform::engine
