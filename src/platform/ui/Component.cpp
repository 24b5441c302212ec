/*
 * Maintains the child tree: the vector owns the children in drawing order and each child's
 * m_Parent points back, so adding and removing change both together. They also refit the component
 * when a fit is set, while reordering does not, since it leaves the children's bounds alone.
 * Removing a child hands its ownership to the caller.
 */
#include "platform/ui/Component.h"

#include <algorithm>

namespace platform::ui {

Component::Component() = default;

Component::~Component() {
    // Children go first, top down, while the controllers their gears follow still exist.
    while (!m_Children.empty()) {
        // The child leaves the list and loses its parent pointer before it is destroyed at the end
        // of this pass, so its destructor cannot reach back into a component that is itself being
        // torn down.
        std::unique_ptr<Object> child = std::move(m_Children.back());
        m_Children.pop_back();
        child->m_Parent = nullptr;
    }
}

Object* Component::AddChildAt(std::unique_ptr<Object> child, int index) {
    if (child == nullptr) {
        return nullptr;
    }
    Object* raw = child.get();
    raw->m_Parent = this;
    index = std::clamp(index, 0, numChildren());
    m_Children.insert(m_Children.begin() + index, std::move(child));
    if (m_FitContent != FitContent::None) {
        FitToContent();
    }
    return raw;
}

std::unique_ptr<Object> Component::RemoveChild(Object* child) {
    return RemoveChildAt(GetChildIndex(child));
}

std::unique_ptr<Object> Component::RemoveChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    std::unique_ptr<Object> owned = std::move(m_Children[index]);
    m_Children.erase(m_Children.begin() + index);
    owned->m_Parent = nullptr;
    if (m_FitContent != FitContent::None) {
        FitToContent();
    }
    return owned;
}

void Component::RemoveChildren() {
    while (!m_Children.empty()) {
        // The loop relies on Dispose taking the child out of m_Children; it would not end
        // otherwise.
        m_Children.back()->Dispose();
    }
}

Object* Component::GetChildAt(int index) const {
    return index >= 0 && index < numChildren() ? m_Children[index].get() : nullptr;
}

int Component::GetChildIndex(const Object* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (m_Children[i].get() == child) {
            return i;
        }
    }
    return -1;
}

void Component::SetChildIndex(Object* child, int index) {
    const int from = GetChildIndex(child);
    if (from < 0) {
        return;
    }
    std::unique_ptr<Object> owned = std::move(m_Children[from]);
    m_Children.erase(m_Children.begin() + from);
    // Clamped after the removal, when the list is one shorter: moving the first of three children
    // to index 5 gives 2, the top.
    index = std::clamp(index, 0, numChildren());
    m_Children.insert(m_Children.begin() + index, std::move(owned));
}

Object* Component::GetChild(std::string_view name) const {
    for (const auto& child : m_Children) {
        if (child->name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

Object* Component::GetChildByPath(std::string_view path) const {
    const Component* at = this;
    Object* found = nullptr;
    while (true) {
        const std::size_t dot = path.find('.');
        // Without a dot, substr takes the whole rest, so the last name needs no special case. For
        // "bg.closeBtn" the first pass finds "bg" and the second looks for "closeBtn" inside it; a
        // found object that is not a component ends the search with null.
        found = at->GetChild(path.substr(0, dot));
        if (found == nullptr || dot == std::string_view::npos) {
            return found;
        }
        at = found->AsComponent();
        if (at == nullptr) {
            return nullptr;
        }
        path.remove_prefix(dot + 1);
    }
}

bool Component::ChildrenHitAt(engine::Vec2 local) const {
    return m_Overflow == Overflow::Visible || ContainsLocal(local);
}

void Component::SetMask(Object* mask, bool inverted) {
    m_Mask = ObjectRef<Object>(mask);
    m_ReversedMask = mask != nullptr && inverted;
}

void Component::SetFitContent(FitContent fit) {
    m_FitContent = fit;
    FitToContent();
}

void Component::FitToContent() {
    if (m_FitContent == FitContent::None) {
        return;
    }
    float right = 0;
    float bottom = 0;
    for (const auto& child : m_Children) {
        if (!child->visible()) {
            continue;
        }
        // Only the right and bottom edges count, measured from 0: a child at x 10, 100 wide and
        // scaled by 0.5, reaches 60. Hidden children add nothing, and with no visible child the
        // fitted size is 0.
        right = std::max(right, child->x() + child->width() * child->scaleX());
        bottom = std::max(bottom, child->y() + child->height() * child->scaleY());
    }
    SetSize(m_FitContent == FitContent::Both ? right : width(), bottom);
}

}  // namespace platform::ui
