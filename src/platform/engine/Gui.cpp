#include "platform/engine/Gui.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"

namespace platform::engine {

namespace {

struct State {
    int fontSize = Gui::kDefaultFontSize;
    std::vector<Gui::Label> labels;
    // In creation order; a destroyed drawer leaves a null until the next step.
    std::vector<GuiBehaviour*> drawers;
};

// Never freed: drawers may outlive every other static.
State& Shared() {
    static State* state = new State;
    return *state;
}

}  // namespace

GuiBehaviour::GuiBehaviour() {
    Gui::Add(this);
}

GuiBehaviour::GuiBehaviour(const GuiBehaviour&) {
    Gui::Add(this);
}

GuiBehaviour::~GuiBehaviour() {
    Gui::Remove(this);
}

void Gui::Add(GuiBehaviour* drawer) {
    Shared().drawers.push_back(drawer);
}

void Gui::Remove(GuiBehaviour* drawer) {
    std::replace(Shared().drawers.begin(), Shared().drawers.end(), drawer,
                 static_cast<GuiBehaviour*>(nullptr));
}

void Gui::SetLabelFontSize(int size) {
    Shared().fontSize = size;
}

int Gui::GetLabelFontSize() {
    return Shared().fontSize;
}

void Gui::DrawLabel(float x, float y, float width, float height, const std::string& text) {
    Shared().labels.push_back({x, y, width, height, text, Shared().fontSize});
}

std::vector<Gui::Label> Gui::GetLastFrameLabels() {
    return Shared().labels;
}

void Gui::RunStep(const std::function<void(GuiBehaviour*)>& call) {
    State& state = Shared();
    state.labels.clear();
    std::erase(state.drawers, nullptr);
    // Up to the count at the start of the step: one made meanwhile has not started anyway.
    std::size_t count = state.drawers.size();
    for (std::size_t i = 0; i < count; ++i) {
        GuiBehaviour* drawer = state.drawers[i];
        auto* behaviour = dynamic_cast<Behaviour*>(drawer);
        if (behaviour == nullptr || !behaviour->IsAlive() || !behaviour->HasStarted() ||
            !behaviour->IsActiveAndEnabled()) {
            continue;
        }
        call(drawer);
    }
}

void Gui::Reset() {
    Shared().labels.clear();
    Shared().fontSize = kDefaultFontSize;
}

}  // namespace platform::engine
