#pragma once
#include <string>
#include <vector>

#include "platform/ui/Object.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class Loader;
class RichText;
class TextField;
}  // namespace platform::ui

namespace game {

// The tooltip: a small box placed next to the point the player last touched, with a title and
// either one rich text or a list of image and title rows, closed by a tap on the mask that
// covers the screen behind it. The window stays shown for the whole game; the tip opens and
// closes by the visibility of its mask and box. Rows are made on demand and kept for reuse.
class UITipPanel : public UIBasePanel {
public:
    static constexpr const char* kRowPackage = "common";
    static constexpr const char* kImageRow = "TipImageSub";
    static constexpr const char* kTitleRow = "TipTitleSub";
    // The width of the UI root the box is kept inside.
    static constexpr float kRootWidth = 828.0f;

    UITipPanel() : UIBasePanel(UI_WND::WT_TipPanel) {}

    void Init() override;
    void UnInit() override;
    void OnHide() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    // The single-text tip.
    void OpenTipPanel(const std::string& title, const std::string& desc);
    // A list tip: OpenListPanel, then the rows in display order, then EndAddListTemp.
    void OpenListPanel(const std::string& title);
    void AddImageTemp(const std::string& bg, const std::string& icon, const std::string& count,
                      const std::string& desc);
    void AddTitleTemp(const std::string& title, const std::string& desc);
    void EndAddListTemp();
    // Recycles the rows and hides the mask and the box.
    void CloseTipPanel();
    // Places the box at the last touch point, inside the root's width and clear of the finger.
    void RefreshWndPos();
    // Hides every row in use and moves it to the end of its cache.
    void ResetCom();
    platform::ui::Component* GetImgCom();
    platform::ui::Component* GetTitleCom();

    // Whether a tip is open now.
    bool IsTipOpen() const;

    platform::ui::Loader* _bgMask = nullptr;
    platform::ui::Component* _contentBox = nullptr;
    platform::ui::TextField* _title = nullptr;
    platform::ui::RichText* _content = nullptr;
    std::vector<platform::ui::ObjectRef<platform::ui::Component>> _usedImgSubs;
    std::vector<platform::ui::ObjectRef<platform::ui::Component>> _usedTitleSubs;
    std::vector<platform::ui::ObjectRef<platform::ui::Component>> _cacheImgSubs;
    std::vector<platform::ui::ObjectRef<platform::ui::Component>> _cacheTitleSubs;
    float _listHeight = 0;

private:
    using Rows = std::vector<platform::ui::ObjectRef<platform::ui::Component>>;
    platform::ui::Component* TakeRow(Rows& cache, Rows& used, const char* item);
    // Puts the row at the list's next place and moves that place below the row's description.
    void PlaceRow(platform::ui::Component& row);
    void SetOpen(bool open);
    // The mask covers the whole root, wherever the view stands.
    void CoverRoot();
};

}  // namespace game
