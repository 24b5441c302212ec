/*
 * Steps a tag through bind, update and timed end, with two flags that let OnBind run at most once
 * per Init.
 */
#include "framework/ITag.h"

#include "framework/ESfx.h"

namespace game {

void ITag::Init(ESfx& effect) {
    Sfx = platform::engine::Ref<ESfx>(&effect);
    BindEnd = false;
    LifeEnd = false;
}

void ITag::Update(float t) {
    if (LifeEnd) {
        return;
    }
    if (t >= BindTime && !BindEnd) {
        BindEnd = true;
        OnBind();
    }
    if (BindEnd && !LifeEnd) {
        OnUpdate(t);
    }
    // A life time of 0 means no timed end; bind time 1 with life time 2 ends at t = 3.
    if (LifeTime != 0.0f && !LifeEnd && t >= BindTime + LifeTime) {
        LifeEnd = true;
        OnDispose();
    }
}

ESfx* ITag::Effect() const {
    return Sfx.Get();
}

}  // namespace game
