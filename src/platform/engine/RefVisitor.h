#pragma once
#include <vector>

#include "platform/engine/Ref.h"

namespace platform::engine {

class Object;

// Visits the Ref fields of a component, so that a copy of a subtree can point the references
// into the source at their copies. Components with authored references call it on each field
// from VisitRefs.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;

    template <class T>
    void operator()(Ref<T>& ref) {
        Ref<Object> base = ref;
        Visit(base);
        ref = RefCast<T>(base);
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (Ref<T>& ref : refs) {
            (*this)(ref);
        }
    }

protected:
    // May replace the reference.
    virtual void Visit(Ref<Object>& ref) = 0;
};

}  // namespace platform::engine
