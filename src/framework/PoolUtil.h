#pragma once
#include <vector>

#include "platform/engine/MathQuat.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace game {

// A stock of bare display components: a disabled template on the scene object "1" and clones
// of it, all under a root "Node" of the scene that primed it. What died with that scene is
// never handed out: dead free components are dropped, and a dead template is no template.
// Main thread only.
template <class T>
class PoolUtil {
public:
    using Element = platform::engine::Ref<T>;

    // The stock's real size is set by Init when a scene loads.
    explicit PoolUtil(int /*count*/ = 0) {}

    bool IsInit() const { return static_cast<bool>(_origin); }

    // A new root "Node" in the current scene, the template and count clones of it.
    void Init(int count) {
        using namespace platform::engine;
        root = Node::Create("Node");
        Ref<Node> holder = Node::Create("1");
        if (!root || !holder) {
            return;
        }
        T* origin = holder->AddComponent<T>();
        origin->SetEnabled(false);
        holder->SetParent(root.Get(), false);
        _origin = Element(origin);
        for (int i = 0; i < count; ++i) {
            if (Element clone = Clone()) {
                _poolList.push_back(clone);
            }
        }
    }

    // Forgets the template (destroying its scene object) and the free list; the root and the
    // clones stay in the scene and go with it.
    void UnInit() {
        if (_origin) {
            platform::engine::Object::Destroy(
                platform::engine::Ref<platform::engine::Node>(_origin->GetNode()));
        }
        _origin = {};
        _poolList.clear();
    }

    // The most recently returned free component, or a new clone when none is left; enabled.
    // Null without a template.
    Element GetPool() {
        if (!_origin) {
            return {};
        }
        Element element;
        while (!_poolList.empty() && !element) {
            element = _poolList.back();
            _poolList.pop_back();
        }
        if (!element) {
            element = Clone();
        }
        if (element) {
            element->SetEnabled(true);
        }
        return element;
    }

    // Takes a component back (callers disable it first).
    void Release(const Element& element) {
        if (element) {
            _poolList.push_back(element);
        }
    }

    // Free components, dead ones included (tests).
    std::size_t FreeCount() const { return _poolList.size(); }

    platform::engine::Ref<platform::engine::Node> root;

private:
    Element Clone() {
        using namespace platform::engine;
        Node* parent = root.Get();
        if (parent == nullptr) {
            return {};
        }
        Ref<Node> copy =
            Object::Instantiate(_origin->GetNode(), Vec3{0.0f, 0.0f, 0.0f}, Quat{}, parent);
        return copy ? Element(copy->template GetComponent<T>()) : Element{};
    }

    Element _origin;
    std::vector<Element> _poolList;
};

}  // namespace game
