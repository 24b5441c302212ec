/*
 * Runs a debug menu whose items open one of three tool windows or flip display switches. The
 * command window sends typed text, the GM window fills a command template from the config tables
 * with parameters, and the third window lists the cards. Finished commands go to the server
 * through SendCommand or are carried out here by ExcuteClientCMD, and their texts join the error
 * messages in one bounded log. The list renderers read vectors by item index, so a refresh fills
 * its vector first and sets the item count after it.
 */
#include "ui/lobby/UIDebugView.h"

#include <algorithm>
#include <any>
#include <array>
#include <charconv>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "framework/Corvex.h"
#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "net/NetClient.h"
#include "msg/ProfileMsg.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UIBind.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

namespace game {

namespace {

constexpr std::string_view kCenterPrefix = "[Color=#0066FF][Center]:";
constexpr std::string_view kServerPrefix = "[Color=#00FF00][Server]:";
constexpr std::string_view kGmPrefix = "[Color=#FFFF00][GM]:";
constexpr std::string_view kErrorPrefix = "[Color=#FF0000][Error]:";

// The menu, in item order; items 4 and 5 take their title from their switch.
constexpr int kMenuItems = 7;
constexpr std::array<const char*, kMenuItems> kMenuTitles = {"Console", "GM", "Units",   "UI",
                                                             "",        "",   "HeadBars"};

// The client commands.
constexpr int32_t kAddAllCardCmd = 10;
constexpr int32_t kCardLevelCmd = 15;
constexpr int32_t kSpineCmd = 21;
constexpr int32_t kDrawOverrideCmd = 31;

// Without a client the text is dropped silently, while the callers still write it to the log, so a
// log line does not prove that a command went out.
void SendCommand(const std::string& text) {
    if (NetClient* client = NetClient::Ins()) {
        ProfileMsg::DoCommand(*client, text);
    }
}

// Accepts only text that is a whole decimal int32: "12" and "-3" pass, while "", "12a", " 12",
// "+12" and a number out of range give nullopt. The end pointer test is what refuses trailing
// characters.
std::optional<int32_t> Number(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Keeps empty parts and returns at least one: "a;;b" gives three parts and "" gives one empty
// part. ExcuteClientCMD relies on this when it reads the first part without a size test.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // With no separator left, npos is passed on as the length, which makes substr take the
        // rest of the text.
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

std::string GmText(int32_t key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(LAN_TYPE::GMTB, key) : "";
}

// Does nothing when the row is no component or the named child is no text field, so a layout that
// lacks the child just shows no text.
void SetTitle(platform::ui::Object* row, const char* child, const std::string& text) {
    auto* com = dynamic_cast<platform::ui::Component*>(row);
    if (auto* field = com != nullptr
                          ? dynamic_cast<platform::ui::TextField*>(com->GetChildByPath(child))
                          : nullptr) {
        field->SetText(text);
    }
}

// The item index of a tapped list row, or -1.
int TappedIndex(platform::ui::List* list, platform::ui::EventContext& context) {
    // The pointer form of any_cast gives null instead of throwing when the event carries another
    // type.
    auto* const* row = std::any_cast<platform::ui::Object*>(&context.data);
    if (list == nullptr || row == nullptr) {
        return -1;
    }
    // The position among the list's children is converted to an item index, because the click
    // handlers look up their vectors by item.
    return list->ChildIndexToItemIndex(list->GetChildIndex(*row));
}

template <class T>
T* In(platform::ui::Component* panel, const char* name) {
    return UIBind::Child<T>(panel, name);
}

// A missing widget is skipped, so one absent button does not stop the rest of Init.
void OnClick(platform::ui::Object* object, std::function<void()> fn) {
    if (object != nullptr) {
        object->onClick.Add(std::move(fn));
    }
}

void SetShown(const platform::engine::Ref<platform::engine::Node>& node, bool shown) {
    if (node) {
        node->SetActive(shown);
    }
}

}  // namespace

void UIDebugView::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    OnClick(UIBind::Child<Button>(m_View, "openBtn"), [this] { OnOpenBtnClick(); });
    _btnList = UIBind::Child<List>(m_View, "DebugList");
    _debugWnd = UIBind::Child<Component>(m_View, "DebugWnd");
    _gmWnd = UIBind::Child<Component>(m_View, "GMWnd");
    _npcWnd = UIBind::Child<Component>(m_View, "EditNpc");
    if (_btnList != nullptr) {
        // The titles of items 4 and 5 are read from the static switches at each draw and name the
        // current state: "HideSfx" stands while HideAllSfx is true. OnClickBtnListItem therefore
        // has to redraw the list after a flip.
        _btnList->itemRenderer = [](int index, Object* row) {
            std::string title = index < kMenuItems ? kMenuTitles[index] : "";
            if (index == 4) {
                title = ESfx::HideAllSfx ? "HideSfx" : "ShowSfx";
            } else if (index == 5) {
                title = ECharacter::HideAllCharacter ? "HideRole" : "ShowRole";
            }
            if (auto* button = dynamic_cast<Button*>(row)) {
                button->SetTitle(title);
            }
        };
        _btnList->SetNumItems(kMenuItems);
        _btnList->onClickItem.Add(
            [this](EventContext& context) { OnClickBtnListItem(TappedIndex(_btnList, context)); });
    }

    _debugInput = In<TextInput>(_debugWnd, "input");
    _debugTypeList = In<List>(_debugWnd, "chooselist");
    _debugContentList = In<List>(_debugWnd, "commondlist");
    _debugDrag = In<Graph>(_debugWnd, "drag");
    if (_debugTypeList != nullptr) {
        // Preselects the server as target. OnSendCMDBtnClick treats every selection other than
        // kCenterItem as the server too.
        _debugTypeList->SetSelectedIndex(kServerItem);
    }
    if (_debugContentList != nullptr) {
        _debugContentList->itemRenderer = [this](int index, Object* row) {
            RenderDebugContent(index, row);
        };
    }
    OnClick(In<Button>(_debugWnd, "sendBtn"), [this] { OnSendCMDBtnClick(); });
    OnClick(In<Button>(_debugWnd, "closeBtn"), [this] { CloseDebugWnd(); });

    _gmSearchInput = In<TextInput>(_gmWnd, "input");
    _gmBtnList = In<List>(_gmWnd, "Btnlist");
    _gmParamList = In<List>(_gmWnd, "paramList");
    _gmSureBtn = In<Button>(_gmWnd, "okBtn");
    _commndTitle = In<TextField>(_gmWnd, "commndtitle");
    _gmDrag = In<Graph>(_gmWnd, "drag");
    if (_gmSearchInput != nullptr) {
        // The filter runs again on each change of the search text; there is no separate search
        // button.
        _gmSearchInput->onChanged.Add([this] { RefreshGmWnd(); });
    }
    if (_gmBtnList != nullptr) {
        _gmBtnList->itemRenderer = [this](int index, Object* row) { RenderGMBtnList(index, row); };
        _gmBtnList->onClickItem.Add([this](EventContext& context) {
            OnGMBtnListClickItem(TappedIndex(_gmBtnList, context));
        });
    }
    if (_gmParamList != nullptr) {
        _gmParamList->itemRenderer = [this](int index, Object* row) {
            RenderGMParamList(index, row);
        };
    }
    OnClick(_gmSureBtn, [this] { OnGmSureBtnClick(); });
    OnClick(In<Button>(_gmWnd, "closeBtn"), [this] { CloseGmWnd(); });

    _npcList = In<List>(_npcWnd, "n17");
    _npcDrag = In<Graph>(_npcWnd, "drag");
    _textInput = In<TextInput>(_npcWnd, "n27");
    if (_npcList != nullptr) {
        _npcList->itemRenderer = [this](int index, Object* row) { NpcListOnRender(index, row); };
    }
    // The position in this array is the number handed to OnEditNpcBtnClick, so changing the order
    // of the names changes which number each button passes.
    const std::array<const char*, 5> npcButtons = {"n19", "n20", "n22", "n23", "n24"};
    for (int i = 0; i < static_cast<int>(npcButtons.size()); ++i) {
        OnClick(In<Button>(_npcWnd, npcButtons[static_cast<std::size_t>(i)]),
                [this, i] { OnEditNpcBtnClick(i); });
    }
    OnClick(In<Button>(_npcWnd, "closeBtn"), [this] { CloseNpcWnd(); });

    const std::array<std::pair<Graph*, void (UIDebugView::*)(EventContext&)>, 3> drags = {{
        {_debugDrag, &UIDebugView::DragDebugWnd},
        {_gmDrag, &UIDebugView::DragGmWnd},
        {_npcDrag, &UIDebugView::DragNpcWnd},
    }};
    for (const auto& entry : drags) {
        if (entry.first != nullptr) {
            // Copied out of the loop variable because the lambda outlives both the loop and the
            // local array.
            const auto handler = entry.second;
            // The handle must be draggable itself for its drag start to be raised; the handler
            // then cancels that drag and moves the window instead.
            entry.first->SetDraggable(true);
            entry.first->onDragStart.Add(
                [this, handler](EventContext& context) { (this->*handler)(context); });
        }
    }
    // The element type is spelled out because the pointers have different static types, from which
    // no common list type could be deduced. Everything starts closed, whatever the layout says.
    for (Object* hidden : std::initializer_list<Object*>{_btnList, _debugWnd, _gmWnd, _npcWnd}) {
        if (hidden != nullptr) {
            hidden->SetVisible(false);
        }
    }
}

void UIDebugView::OnShow() {
    UIBasePanel::OnShow();
    // A show parameter of 1 opens the menu at once; with other values it waits for the open
    // button.
    if (m_ShowParam1 == 1 && _btnList != nullptr) {
        _btnList->SetVisible(true);
    }
}

void UIDebugView::OnHide() {
    UIBasePanel::OnHide();
    // Only the menu is closed here; the tool windows keep their own visible state.
    if (_btnList != nullptr) {
        _btnList->SetVisible(false);
    }
}

void UIDebugView::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // The notification carries just the event number, so the message text is fetched from the
    // event manager's string argument.
    if (evt == EVENT_TYPE_UI_LogError) {
        AddDebugMsg(std::string(kErrorPrefix) + EventManager::Inst().m_ArgStr);
    }
}

void UIDebugView::OnOpenBtnClick() {
    if (_btnList != nullptr) {
        _btnList->SetVisible(!_btnList->visible());
    }
}

// Returns true only when the panel has just been opened, which lets the caller skip the refresh on
// closing. Opening one tool window hides the other two, so at most one is left open by the menu. A
// null panel counts as not opened.
bool UIDebugView::TogglePanel(platform::ui::Component* panel) {
    if (panel == nullptr) {
        return false;
    }
    const bool open = !panel->visible();
    panel->SetVisible(open);
    if (open) {
        for (platform::ui::Component* other : {_debugWnd, _gmWnd, _npcWnd}) {
            if (other != nullptr && other != panel) {
                other->SetVisible(false);
            }
        }
    }
    return open;
}

void UIDebugView::OnClickBtnListItem(int index) {
    switch (index) {
        case 0:
            if (TogglePanel(_debugWnd)) {
                RefreshDebugWnd();
            }
            break;
        case 1:
            if (TogglePanel(_gmWnd)) {
                RefreshGmWnd();
            }
            break;
        case 2:
            if (TogglePanel(_npcWnd)) {
                RefreshEditNpcWnd();
            }
            break;
        case 3:
            if (UIManager::Inst != nullptr && UIManager::Inst->GetToolkit() != nullptr) {
                platform::ui::Root& root = UIManager::Inst->GetToolkit()->GetRoot();
                root.SetVisible(!root.visible());
            }
            break;
        case 4:
            // The switch flips even without a Corvex instance; the node is then set from the
            // switch rather than toggled itself, so the two agree whenever the node exists.
            ESfx::HideAllSfx = !ESfx::HideAllSfx;
            if (Corvex::Instance) {
                SetShown(Corvex::Instance->SfxRoot, !ESfx::HideAllSfx);
            }
            break;
        case 5:
            ECharacter::HideAllCharacter = !ECharacter::HideAllCharacter;
            if (Corvex::Instance) {
                SetShown(Corvex::Instance->PlayerRoot, !ECharacter::HideAllCharacter);
            }
            break;
        case 6:
            if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
                // This item works one way: it hides the panel, and no item of the menu shows it
                // again.
                UIManager::Inst->m_WndMgr->HidePanel(UI_WND::WT_HeadNamePanel);
            }
            break;
        default:
            // The -1 of a tap that TappedIndex could not resolve ends here.
            return;
    }
    // Setting the same item count again makes the list redraw its rows, which brings the new
    // switch titles in.
    if ((index == 4 || index == 5) && _btnList != nullptr) {
        _btnList->SetNumItems(kMenuItems);
    }
}

void UIDebugView::RefreshDebugWnd() {
    if (_debugContentList != nullptr) {
        _debugContentList->SetNumItems(static_cast<int>(_debugMsgList.size()));
    }
}

// Messages arrive one at a time, so removing a single oldest entry is enough to keep the log at
// kMaxDebugMsg. The rows shift by one when that happens, hence the refresh of the list after every
// message.
void UIDebugView::AddDebugMsg(const std::string& msg) {
    _debugMsgList.push_back(msg);
    if (_debugMsgList.size() > kMaxDebugMsg) {
        _debugMsgList.erase(_debugMsgList.begin());
    }
    RefreshDebugWnd();
}

void UIDebugView::RenderDebugContent(int index, platform::ui::Object* row) {
    if (index >= 0 && index < static_cast<int>(_debugMsgList.size())) {
        SetTitle(row, "title", _debugMsgList[static_cast<std::size_t>(index)]);
    }
}

void UIDebugView::OnSendCMDBtnClick() {
    if (_debugInput == nullptr || _debugInput->text().empty()) {
        return;
    }
    // Copied before the input is cleared, since the text is still needed for the history, the
    // command and the log.
    const std::string text = _debugInput->text();
    _debugInput->SetText("");
    _debugCMDHistory.push_back(text);
    // Points at the newest history entry, the one just added.
    _useHistoryIndex = static_cast<int>(_debugCMDHistory.size()) - 1;
    if (_debugTypeList != nullptr && _debugTypeList->selectedIndex() == kCenterItem) {
        const World* world = World::Current();
        const uint32_t player = world != nullptr ? world->m_ClientPlayerID : 0;
        // The typed text is wrapped so that the player id is set ahead of it: player 7 and the
        // text Foo() give Logic_ExecuteGCCMD('dwPlayerID = 7;Foo()'). With no current world the id
        // is 0. The log shows the typed text without the wrapping.
        SendCommand("Logic_ExecuteGCCMD('dwPlayerID = " + std::to_string(player) + ";" + text +
                    "')");
        AddDebugMsg(std::string(kCenterPrefix) + text);
    } else {
        SendCommand(text);
        AddDebugMsg(std::string(kServerPrefix) + text);
    }
}

// Rebuilds the list of matching command ids, which ties a row index to a table id for the renderer
// and the click handler. The search is a case-sensitive substring match on searchkey, not on the
// shown button name, and an empty search keeps every command.
void UIDebugView::RefreshGmWnd() {
    _gmSearchBtns.clear();
    const std::string search = _gmSearchInput != nullptr ? _gmSearchInput->text() : "";
    if (const ConfigExport* tables = ConfigManager::Tables()) {
        for (const auto& [id, row] : tables->m_GMCMDSettings) {
            if (search.empty() || row.searchkey.find(search) != std::string::npos) {
                _gmSearchBtns.push_back(id);
            }
        }
    }
    if (_gmBtnList == nullptr) {
        return;
    }
    _gmBtnList->SetNumItems(static_cast<int>(_gmSearchBtns.size()));
    // An existing selection is left alone, so typing in the search box does not jump back to the
    // first row.
    if (!_gmSearchBtns.empty() && _gmBtnList->selectedIndex() < 0) {
        _gmBtnList->SetSelectedIndex(0);
    }
}

void UIDebugView::RenderGMBtnList(int index, platform::ui::Object* row) {
    const ConfigExport* tables = ConfigManager::Tables();
    if (tables == nullptr || index < 0 || index >= static_cast<int>(_gmSearchBtns.size())) {
        return;
    }
    // The row stores only an id, and a row whose id has no table entry keeps the title it had.
    if (const GMCMDSetting* cmd =
            tables->GetGMCMDSetting(_gmSearchBtns[static_cast<std::size_t>(index)])) {
        if (auto* button = dynamic_cast<platform::ui::Button*>(row)) {
            button->SetTitle(GmText(cmd->btnname));
        }
    }
}

// Clears the previous choice before looking up the new one, so an index outside the list or an
// unknown id leaves no parameters, the title "null" and a selected id of 0, rather than the old
// command under a new tap.
void UIDebugView::OnGMBtnListClickItem(int index) {
    _paramKeys.clear();
    _paramValues.clear();
    _selectGMID = 0;
    if (_gmParamList != nullptr) {
        _gmParamList->SetNumItems(0);
    }
    if (_commndTitle != nullptr) {
        _commndTitle->SetText("null");
    }
    const ConfigExport* tables = ConfigManager::Tables();
    const GMCMDSetting* cmd =
        tables != nullptr && index >= 0 && index < static_cast<int>(_gmSearchBtns.size())
            ? tables->GetGMCMDSetting(_gmSearchBtns[static_cast<std::size_t>(index)])
            : nullptr;
    if (cmd == nullptr) {
        return;
    }
    if (!cmd->paramvalues.empty()) {
        // The default values come straight from the table, while the names are looked up as a
        // language text. The values decide the number of rows: "10;1" gives two, even if the text
        // holds just one name.
        _paramValues = Split(cmd->paramvalues, ';');
        _paramKeys = Split(GmText(cmd->paramkeys), ';');
        // The count is set after both vectors are filled, because the renderer reads them.
        if (_gmParamList != nullptr) {
            _gmParamList->SetNumItems(static_cast<int>(_paramValues.size()));
        }
    }
    if (_commndTitle != nullptr) {
        _commndTitle->SetText(GmText(cmd->btnname));
    }
    _selectGMID = cmd->id;
}

void UIDebugView::RenderGMParamList(int index, platform::ui::Object* row) {
    if (index < 0 || index >= static_cast<int>(_paramValues.size())) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    SetTitle(row, "value", _paramValues[i]);
    // A parameter without a name is still shown, so its value can be edited.
    SetTitle(row, "name", i < _paramKeys.size() ? _paramKeys[i] : "null");
}

// Builds the final command from the template of the selected row and the values in the parameter
// list, then sends it or runs it here. It works from _selectGMID, so the search may change in
// between without altering the command.
void UIDebugView::OnGmSureBtnClick() {
    const ConfigExport* tables = ConfigManager::Tables();
    const GMCMDSetting* cmd = tables != nullptr ? tables->GetGMCMDSetting(_selectGMID) : nullptr;
    if (cmd == nullptr) {
        return;
    }
    // A copy, as the placeholders are replaced in place and the table row must stay a template for
    // the next use.
    std::string text = cmd->cmd;
    const int rows = _gmParamList != nullptr ? _gmParamList->numItems() : 0;
    for (int i = 0; i < rows; ++i) {
        // The row widget is reached through its child index and may be absent; the value then
        // falls back to the default below.
        auto* row = dynamic_cast<platform::ui::Component*>(
            _gmParamList->GetChildAt(_gmParamList->ItemIndexToChildIndex(i)));
        auto* input = row != nullptr
                          ? dynamic_cast<platform::ui::TextInput*>(row->GetChildByPath("value"))
                          : nullptr;
        std::string value = input != nullptr ? input->text() : "";
        // An emptied box means the default, so an empty argument can be sent only where the
        // table's default is empty as well.
        if (value.empty()) {
            value = static_cast<std::size_t>(i) < _paramValues.size()
                        ? _paramValues[static_cast<std::size_t>(i)]
                        : "";
        }
        // Row numbers are the placeholder numbers, counted from 0: the template Add({0},{1}) with
        // the values 5 and 2 becomes Add(5,2).
        const std::string placeholder = "{" + std::to_string(i) + "}";
        // Replaces every occurrence, and the search goes on behind the inserted value. A value
        // that itself contains {0} would otherwise be found again by row 0 and the loop would not
        // end.
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size())) {
            text.replace(at, placeholder.size(), value);
        }
    }
    if (cmd->isserver > 0) {
        SendCommand(text);
    } else {
        ExcuteClientCMD(cmd->id, text);
    }
    AddDebugMsg(std::string(kGmPrefix) + text);
}

// Takes the arguments between the first opening and the first closing bracket: X(3,5) gives "3,5"
// and X() gives an empty text. Both brackets are required even by commands that ignore their
// arguments. The table id picks the action; the name before the bracket is not looked at.
void UIDebugView::ExcuteClientCMD(int32_t id, const std::string& text) {
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    if (open == std::string::npos || close == std::string::npos) {
        return;
    }
    const std::string args = close > open ? text.substr(open + 1, close - open - 1) : "";
    switch (id) {
        case kAddAllCardCmd:
            AddAllCard();
            break;
        case kCardLevelCmd: {
            const std::vector<std::string> parts = Split(args, ',');
            const std::optional<int32_t> quality = Number(parts[0]);
            // Needs a readable quality and a second part; the level is passed on as text without
            // being parsed.
            if (parts.size() >= 2 && quality) {
                SetAllCardQualityLv(*quality, parts[1]);
            }
            break;
        }
        case kSpineCmd:
            // Any number but 0 switches it on, and an unreadable argument leaves the setting as it
            // is.
            if (const std::optional<int32_t> flag = Number(Split(args, ',')[0])) {
                ChangeSpine(*flag != 0);
            }
            break;
        case kDrawOverrideCmd:
            if (DataManager::Inst != nullptr) {
                std::vector<int32_t>& cards = DataManager::Inst->m_Shop.m_GMSetDrawCards;
                // The new list replaces the old one, so empty brackets simply clear it. Parts that
                // are no number are skipped: 3|x|7 leaves 3 and 7.
                cards.clear();
                if (!args.empty()) {
                    for (const std::string& part : Split(args, '|')) {
                        if (const std::optional<int32_t> card = Number(part)) {
                            cards.push_back(*card);
                        }
                    }
                }
            }
            break;
        default:
            break;
    }
}

// Sends a separate command for each player card in the table, so one press can cause a long run of
// messages.
void UIDebugView::AddAllCard() {
    if (const ConfigExport* tables = ConfigManager::Tables()) {
        for (const auto& [id, card] : tables->m_CardSettings) {
            if (card.isplayercard > 0) {
                SendCommand("_player_.AddCard(" + std::to_string(id) + ", 1)");
            }
        }
    }
}

// Applies to player cards of exactly the given quality. Card 1001 with the level text "5" is sent
// as _player_.SetCardLevel(1001, 5).
void UIDebugView::SetAllCardQualityLv(int32_t quality, const std::string& level) {
    if (const ConfigExport* tables = ConfigManager::Tables()) {
        for (const auto& [id, card] : tables->m_CardSettings) {
            if (card.isplayercard > 0 && card.quality == quality) {
                SendCommand("_player_.SetCardLevel(" + std::to_string(id) + ", " + level + ")");
            }
        }
    }
}

void UIDebugView::ChangeSpine(bool spine) {
    if (UIManager::Inst != nullptr) {
        UIManager::Inst->m_UseSpineModel = spine;
    }
}

// The card ids are collected once and kept; later openings only redraw and return the selection to
// the first row. If the tables were not there yet, the vector is still empty and the next opening
// tries again. Unlike the card commands, this takes in cards that are no player cards.
void UIDebugView::RefreshEditNpcWnd() {
    if (_npcShowCardIDs.empty()) {
        if (const ConfigExport* tables = ConfigManager::Tables()) {
            for (const auto& [id, card] : tables->m_CardSettings) {
                _npcShowCardIDs.push_back(id);
            }
        }
    }
    if (_npcList != nullptr) {
        _npcList->SetNumItems(static_cast<int>(_npcShowCardIDs.size()));
        if (!_npcShowCardIDs.empty()) {
            _npcList->SetSelectedIndex(0);
        }
    }
}

void UIDebugView::NpcListOnRender(int index, platform::ui::Object* row) {
    const ConfigExport* tables = ConfigManager::Tables();
    // The manager is tested besides the tables because the name is asked from the manager itself.
    if (tables == nullptr || ConfigManager::Inst == nullptr || index < 0 ||
        index >= static_cast<int>(_npcShowCardIDs.size())) {
        return;
    }
    const CardSetting* card =
        tables->GetCardSetting(_npcShowCardIDs[static_cast<std::size_t>(index)]);
    if (auto* button = dynamic_cast<platform::ui::Button*>(row)) {
        button->SetTitle(ConfigManager::Inst->GetCardName(card, 0));
    }
}

namespace {

// Cancels the drag of the handle and starts one on the whole window with the same touch, so the
// window follows the finger already pressing. The cancel comes before the null test, which keeps
// the handle in place even when there is no window to move.
void DragPanel(platform::ui::Component* panel, platform::ui::EventContext& context) {
    context.PreventDefault();
    if (panel != nullptr) {
        panel->StartDrag(context.touchId);
    }
}

}  // namespace

void UIDebugView::DragGmWnd(platform::ui::EventContext& context) {
    DragPanel(_gmWnd, context);
}

void UIDebugView::DragDebugWnd(platform::ui::EventContext& context) {
    DragPanel(_debugWnd, context);
}

void UIDebugView::DragNpcWnd(platform::ui::EventContext& context) {
    DragPanel(_npcWnd, context);
}

// Only hides the window: the chosen command and its parameter vectors stay, so they are still set
// when it is opened again.
void UIDebugView::CloseGmWnd() {
    if (_gmWnd != nullptr) {
        _gmWnd->SetVisible(false);
    }
}

// Messages go on being collected while the window is hidden.
void UIDebugView::CloseDebugWnd() {
    if (_debugWnd != nullptr) {
        _debugWnd->SetVisible(false);
    }
}

// The collected card ids are kept for the next opening.
void UIDebugView::CloseNpcWnd() {
    if (_npcWnd != nullptr) {
        _npcWnd->SetVisible(false);
    }
}

}  // namespace game
