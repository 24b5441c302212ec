#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform::engine {

// A behaviour that draws immediate-mode labels: the player calls OnGUI once a frame, after
// every LateUpdate, on those that have started and are enabled on an active node, in creation
// order. A component class takes this as a second base.
class GuiBehaviour {
public:
    GuiBehaviour();
    GuiBehaviour(const GuiBehaviour&);
    GuiBehaviour& operator=(const GuiBehaviour&) = default;
    virtual ~GuiBehaviour();
    virtual void OnGUI() = 0;
};

// Immediate-mode labels drawn in a frame's GUI step. Nothing is shown: a frame's labels are kept
// until the next GUI step begins, so they read back after the frame. Main thread only.
class Gui {
public:
    struct Label {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        std::string text;
        int fontSize = 0;
        bool operator==(const Label&) const = default;
    };

    static constexpr int kDefaultFontSize = 14;

    static void SetLabelFontSize(int size);
    static int GetLabelFontSize();
    static void DrawLabel(float x, float y, float width, float height, const std::string& text);
    // The labels of the last GUI step, in drawing order.
    static std::vector<Label> GetLastFrameLabels();

    // The player's GUI step: forgets the last frame's labels, then hands each drawer due to draw
    // to call.
    static void RunStep(const std::function<void(GuiBehaviour*)>& call);
    // No labels, the default font size.
    static void Reset();

private:
    friend class GuiBehaviour;
    static void Add(GuiBehaviour* drawer);
    static void Remove(GuiBehaviour* drawer);
};

}  // namespace platform::engine
