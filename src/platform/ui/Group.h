#pragma once
#include "platform/ui/Object.h"

namespace platform::ui {

// A named set of siblings: members name it as their group, and hiding the group hides them. It
// has no area of its own and is never a touch target.
class Group : public Object {
public:
    bool IsHitTarget() const override { return false; }
    const char* KindName() const override { return "group"; }
};

}  // namespace platform::ui
