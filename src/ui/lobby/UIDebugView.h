#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class ComboBox;
class Component;
class EventContext;
class Graph;
class List;
class Object;
class TextField;
class TextInput;
}  // namespace platform::ui

namespace game {

// The developers' and game masters' overlay: an open button unfolding seven tools, a console
// that sends free text to the game server and keeps the last log lines (error lines too), a
// panel of the configured game-master commands with their parameters, a unit list, and
// switches that hide the UI, the effects, the characters or the head bars. The server decides
// what any command does; the overlay only sends the text.
class UIDebugView : public UIBasePanel {
public:
    static constexpr std::size_t kMaxDebugMsg = 100;
    // The console's target: the game server itself or the center server behind it.
    static constexpr int kServerItem = 0;
    static constexpr int kCenterItem = 1;

    UIDebugView() : UIBasePanel(UI_WND::WT_DebugView) {}

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;

    void OnOpenBtnClick();
    void OnClickBtnListItem(int index);

    // The console.
    void RefreshDebugWnd();
    void AddDebugMsg(const std::string& msg);
    void RenderDebugContent(int index, platform::ui::Object* row);
    void OnSendCMDBtnClick();

    // The game-master panel.
    void RefreshGmWnd();
    void RenderGMBtnList(int index, platform::ui::Object* row);
    void OnGMBtnListClickItem(int index);
    void RenderGMParamList(int index, platform::ui::Object* row);
    void OnGmSureBtnClick();
    void ExcuteClientCMD(int32_t id, const std::string& text);
    void AddAllCard();
    void SetAllCardQualityLv(int32_t quality, const std::string& level);
    void ChangeSpine(bool spine);

    // The unit list.
    void RefreshEditNpcWnd();
    void NpcListOnRender(int index, platform::ui::Object* row);
    // The list holds names only: its buttons have nothing to act on.
    void OnEditNpcBtnClick(int index) { (void)index; }

    // A drag begun on a panel's "drag" strip moves the whole panel.
    void DragGmWnd(platform::ui::EventContext& context);
    void DragDebugWnd(platform::ui::EventContext& context);
    void DragNpcWnd(platform::ui::EventContext& context);
    void CloseGmWnd();
    void CloseDebugWnd();
    void CloseNpcWnd();

    std::vector<std::string> _debugCMDHistory;
    int _useHistoryIndex = -1;
    std::vector<std::string> _debugMsgList;
    std::vector<int32_t> _gmSearchBtns;
    std::vector<int32_t> _npcShowCardIDs;
    std::vector<std::string> _paramKeys;
    std::vector<std::string> _paramValues;
    int32_t _selectGMID = 0;

    platform::ui::List* _btnList = nullptr;
    platform::ui::Component* _debugWnd = nullptr;
    platform::ui::Component* _gmWnd = nullptr;
    platform::ui::Component* _npcWnd = nullptr;
    platform::ui::TextInput* _debugInput = nullptr;
    platform::ui::List* _debugTypeList = nullptr;
    platform::ui::List* _debugContentList = nullptr;
    platform::ui::Graph* _debugDrag = nullptr;
    platform::ui::TextInput* _gmSearchInput = nullptr;
    platform::ui::List* _gmBtnList = nullptr;
    platform::ui::List* _gmParamList = nullptr;
    platform::ui::Button* _gmSureBtn = nullptr;
    platform::ui::TextField* _commndTitle = nullptr;
    platform::ui::Graph* _gmDrag = nullptr;
    platform::ui::List* _npcList = nullptr;
    platform::ui::Graph* _npcDrag = nullptr;
    platform::ui::TextInput* _textInput = nullptr;

private:
    // Shows or hides one panel; opening it hides the other two.
    bool TogglePanel(platform::ui::Component* panel);
};

}  // namespace game
