#pragma once
#include <cstdint>

namespace platform::ui {
class Component;
class List;
class Object;
class ProgressBar;
}  // namespace platform::ui

namespace game {

class UIBasePanel;

// The road of a passport's levels: one row a level in a list inside a scrolling component, a
// progress bar beside the rows filled to the levels reached with a marker at its end, and, after
// a show, the scroll that brings the first level not reached into view a moment after the list
// is filled. The window keeps the row renderer; the ladder keeps the sizes and the scroll.
class PassportLadder {
public:
    static constexpr int32_t kRowHeight = 220;
    // The bar never shows less than this; the marker stands this far above the bar's end.
    static constexpr int32_t kMarkerOffset = 35;
    static constexpr float kScrollDelay = 0.1f;

    // The scrolling component and the list, bar and marker inside it; any may be null.
    void Bind(platform::ui::Component* pane, platform::ui::List* list,
              platform::ui::ProgressBar* bar, platform::ui::Object* marker);
    // Gives the list one row a level (drawn by its renderer now), sizes the list, the bar and the
    // scrolled content to them, fills the bar to the levels reached and places the marker. With
    // autoScroll, the owner runs ScrollToLevel kScrollDelay seconds later (its DelayCall).
    void Fill(UIBasePanel& owner, int32_t rows, int32_t reached, bool autoScroll);
    // The delayed scroll: when the list has row _scrollToIndex, the pane goes to its top and then
    // moves, animated, until that row is in view; otherwise nothing moves.
    void ScrollToLevel();

    // The bar's value with `reached` levels reached.
    static int32_t BarValue(int32_t reached);

    // The row the next delayed scroll brings into view: the number of levels reached.
    int32_t _scrollToIndex = 0;

private:
    platform::ui::Component* m_Pane = nullptr;
    platform::ui::List* m_List = nullptr;
    platform::ui::ProgressBar* m_Bar = nullptr;
    platform::ui::Object* m_Marker = nullptr;
};

}  // namespace game
