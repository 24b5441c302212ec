#pragma once
#include <string>

#include "core/CoverScreen.h"
#include "platform/ui/Object.h"

namespace platform::ui {
class Component;
class Group;
class Image;
class Package;
class TextField;
}  // namespace platform::ui

namespace game {

// The start-up cover screen: a background picture, a status line, a bottom text and a looping
// progress bar, shown below every window from the first frame until the player enters the first
// scene. It is no window of the registry: it adds its own package and view to the UI root, and
// keeps its last status line after a failed start-up. Headless, the status line is also written
// to the log, where the player of a terminal sees it.
class UIFirstPanel : public CoverScreen {
public:
    static constexpr const char* kPackageName = "first";
    static constexpr const char* kComponentName = "FirstPanel";
    static constexpr const char* kBgPicture = "wxloadingbg";
    // Wider roots show the cover in a column this wide, centred.
    static constexpr float kDesignWidth = 828;
    // Width of the full progress bar, in UI units.
    static constexpr float kBarWidth = 650;
    // The bar steps once more than this many seconds have gathered.
    static constexpr float kFrameInterval = 0.03f;

    // The current cover screen; the constructor stores itself here.
    static UIFirstPanel* Inst;
    // Frame time gathered since the last progress step.
    static float s_deltaTime;

    UIFirstPanel();
    ~UIFirstPanel() override;
    UIFirstPanel(const UIFirstPanel&) = delete;
    UIFirstPanel& operator=(const UIFirstPanel&) = delete;

    // Adds the package on the first call (later calls reload its assets) and builds the hidden
    // view on the root; the panel counts as built even when the layout cannot be made.
    void Init();
    // Disposes the view and unloads the package's assets; the package stays added.
    void UnInit() override;
    // Makes the view and its progress group visible.
    void Show() override;
    void Hide();
    void ShowCoverGroup(bool isShow);
    void SetProgressVisible(bool visible) override { ShowCoverGroup(visible); }
    // Keeps the text as the status line and shows it once the view exists.
    void SetDesc(const std::string& desc) override;
    // The status line and the bottom text take the UI toolkit's default font.
    void OnFontLoaded();
    // Gathers the engine's frame time and steps the progress bar past the interval.
    void FrameLoop();
    // One step of the progress cycle.
    void RefreshCover();

    platform::ui::Package* m_LoadedPkg = nullptr;
    // Handles rather than pointers: the toolkit may dispose of the view before the panel goes.
    platform::ui::ObjectRef<platform::ui::Component> m_View;
    platform::ui::ObjectRef<platform::ui::Image> m_Gcover;
    platform::ui::ObjectRef<platform::ui::TextField> m_Gdesc;
    platform::ui::ObjectRef<platform::ui::TextField> m_BtmDesc;
    platform::ui::ObjectRef<platform::ui::Group> m_GcoverGroup;
    // Seconds left of the running progress cycle, and its length (0: none running).
    float m_CoverTime = 0;
    float m_CoverTotalTime = 0;
    std::string m_Desc;
    bool m_InitSuc = false;

private:
    void BuildView();
};

}  // namespace game
