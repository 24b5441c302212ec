#pragma once
#include "platform/engine/Behaviour.h"

namespace game {

// A model's show sequence in a window, authored on its template: the model finds it when it
// loads and plays it on request. It has no timetable yet, so playing it changes nothing.
class UIShow final : public platform::engine::BehaviourOf<UIShow> {
public:
    UIShow() = default;
    UIShow(const UIShow&) = default;

    void Play() {}
};

}  // namespace game
