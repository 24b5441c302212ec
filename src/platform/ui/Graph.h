#pragma once
#include <memory>
#include <utility>

namespace platform::ui {

class HolderContent;

// A placeholder element of a window layout; here only its slot for native 3D content, which the
// graph shares with whoever put the content there. Main thread only.
class Graph {
public:
    void SetHolder(std::shared_ptr<HolderContent> content) { m_Holder = std::move(content); }
    // Empties the slot; the content itself is left as it is.
    void ClearHolder() { m_Holder.reset(); }
    const std::shared_ptr<HolderContent>& Holder() const { return m_Holder; }

private:
    std::shared_ptr<HolderContent> m_Holder;
};

}  // namespace platform::ui
