#pragma once
#include <string>

#include "core/CoverScreen.h"

namespace game {

// The start-up cover screen: a status line, a bottom text and a looping progress bar, shown from
// the first frame until the player enters the first scene. It lives outside the window manager
// and keeps its last status line after a failed start-up. Headless, the status line is also
// written to the log, where the player of a terminal sees it.
class UIFirstPanel : public CoverScreen {
public:
    // Width of the progress bar, in UI units.
    static constexpr float kBarWidth = 650;
    // The bar is redrawn once more than this many seconds have gathered.
    static constexpr float kFrameInterval = 0.03f;

    // The current cover screen; the constructor stores itself here.
    static UIFirstPanel* Inst;

    UIFirstPanel();
    ~UIFirstPanel() override;
    UIFirstPanel(const UIFirstPanel&) = delete;
    UIFirstPanel& operator=(const UIFirstPanel&) = delete;

    // Creates the hidden cover view with its status line, bottom text, progress group and
    // background.
    void Init();
    // Makes the view and its progress group visible.
    void Show() override;
    // Keeps the text as the status line; a later call replaces it.
    void SetDesc(const std::string& text) override;
    // Advances the progress bar with the engine's frame time.
    void FrameLoop();
    // The status line and the bottom text take the UI toolkit's default font.
    void OnFontLoaded();
    // Disposes the view.
    void UnInit() override;

    void SetProgressVisible(bool visible) override { m_ProgressVisible = visible; }

    bool m_IsInit = false;
    bool m_ViewCreated = false;
    bool m_ViewVisible = false;
    bool m_ProgressVisible = false;
    std::string m_Desc;
    std::string m_DescFont;
    std::string m_BottomFont;
    // The bar's drawn width, 0 to kBarWidth, and the cycle it runs through.
    float m_ProgressValue = 0;
    float m_CycleTime = 0;
    float m_CycleDuration = 0;

private:
    static float NextCycleDuration();

    float m_FrameTime = 0;
};

}  // namespace game
