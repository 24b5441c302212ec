/*
 * Draws the mailbox and the window of a single mail from one mail store, and turns taps into
 * requests to that store. The mailbox is drawn from what the store holds on show and again shortly
 * after the store reports a change. A row carries its mail's id, and a tap hands that id to the
 * single-mail window, which looks the mail up again whenever it draws or collects and so keeps no
 * pointer into the store. Both windows flatten attachments into three parallel vectors that must
 * be filled before the item count is set, because the item renderers read them by index.
 */
#include "ui/lobby/UIPrizePanel.h"

#include <algorithm>
#include <any>
#include <string>

#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "data/PrizeData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIItemCom.h"
#include "world/World.h"

namespace game {

namespace {

// Collect all with nothing left to collect.
constexpr int32_t kNothingToCollectError = 54;
// The store's change notice arrives once per batch; the mailbox redraws a moment after it.
constexpr float kRefreshDelay = 0.05f;

// The pointer leads into the data manager, so it is fetched anew in each method and not stored.
PrizeData* Mails() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Prize : nullptr;
}

int32_t ServerTime() {
    const World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : 0;
}

// A mail's attachments in the order both windows show them: its items, then gold, then money.
void Attachments(const PrizeData::PrizeInfo& mail, std::vector<int32_t>& types,
                 std::vector<int32_t>& params, std::vector<int32_t>& counts) {
    // Clearing first lets callers reuse the same vectors for mail after mail. The three outputs
    // grow together, so one index is valid in all of them.
    types.clear();
    params.clear();
    counts.clear();
    // The shortest list decides: with 3 types, 3 ids and 2 counts, two items are taken and the
    // third type and id are ignored.
    const std::size_t items =
        std::min({mail.m_DropTypes.size(), mail.m_DropIDs.size(), mail.m_DropCounts.size()});
    for (std::size_t i = 0; i < items; ++i) {
        types.push_back(mail.m_DropTypes[i]);
        params.push_back(mail.m_DropIDs[i]);
        counts.push_back(mail.m_DropCounts[i]);
    }
    // Gold and money have no item id, so their param is 0, and an amount of zero or less adds no
    // entry. Two items with 100 gold and no money give three entries, the last being gold with
    // count 100.
    const auto add = [&](LogicDef::DROP_TYPE type, int32_t count) {
        if (count > 0) {
            types.push_back(static_cast<int32_t>(type));
            params.push_back(0);
            counts.push_back(count);
        }
    };
    add(LogicDef::DROP_TYPE::dtGold, mail.m_Gold);
    add(LogicDef::DROP_TYPE::dtMoney, mail.m_Money);
}

// A null row, a missing child and a child that is not a text field are all skipped without an
// error.
void SetText(platform::ui::Component* row, const char* child, const std::string& text) {
    if (auto* field = row != nullptr
                          ? dynamic_cast<platform::ui::TextField*>(row->GetChildByPath(child))
                          : nullptr) {
        field->SetText(text);
    }
}

void SetPage(platform::ui::Component* com, const char* controller, int page) {
    if (platform::ui::Controller* c = com != nullptr ? com->GetController(controller) : nullptr) {
        c->SetSelectedIndex(page);
    }
}

void DrawItem(platform::ui::Object* item, int32_t type, int32_t param, int32_t count) {
    UIItemCom::RefreshItemCom(dynamic_cast<platform::ui::Component*>(item), type, param, count,
                              false);
}

}  // namespace

void UIPrizePanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _fetchAllBtn = UIBind::Child<Button>(m_View, "collectBtn");
    _deleteAllBtn = UIBind::Child<Button>(m_View, "deleteBtn");
    _noMail = UIBind::Child<TextField>(m_View, "noMail");
    _mailList = UIBind::Child<List>(m_View, "MailList");
    if (_mailList != nullptr) {
        _mailList->itemRenderer = [this](int index, Object* row) { OnPrizeListRender(index, row); };
        _mailList->onClickItem.Add([this](EventContext& context) {
            // The pointer form of any_cast yields null when the event carries another type, where
            // the reference form would throw; such a tap is ignored.
            if (auto* const* row = std::any_cast<Object*>(&context.data)) {
                OnClickPrizeListItem(*row);
            }
        });
    }
    if (_fetchAllBtn != nullptr) {
        _fetchAllBtn->onClick.Add([this] { OnCollectAllBtnClick(); });
    }
    if (_deleteAllBtn != nullptr) {
        _deleteAllBtn->onClick.Add([this] { OnRemoveAllBtnClick(); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIPrizePanel::OnShow() {
    UIBasePanel::OnShow();
    // Draws the mails already in the store at once; the list requested below is drawn when its
    // event arrives.
    RefreshPanel();
    if (PrizeData* mails = Mails()) {
        mails->RequestPrizeList();
        // Opening the mailbox counts as having seen the login notice.
        mails->m_LoginNotice = false;
    }
}

void UIPrizePanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_GetPrizeInfoRespond) {
        DelayCall(kRefreshDelay, DelayCallAction::Bind<&UIPrizePanel::RefreshPanel>(this));
    }
}

void UIPrizePanel::RefreshPanel() {
    PrizeData* mails = Mails();
    // A missing store is treated as an empty mailbox: no rows, the empty text visible and both
    // buttons gray.
    const int count = mails != nullptr ? static_cast<int>(mails->GetPrizeArray().size()) : 0;
    if (_mailList != nullptr) {
        _mailList->SetNumItems(count);
    }
    if (_noMail != nullptr) {
        // More than decoration: both button handlers read this visibility to refuse a tap on an
        // empty mailbox, so it must follow the count.
        _noMail->SetVisible(count == 0);
    }
    for (platform::ui::Button* button : {_fetchAllBtn, _deleteAllBtn}) {
        if (button != nullptr) {
            button->SetGrayed(count == 0);
        }
    }
}

void UIPrizePanel::OnPrizeListRender(int index, platform::ui::Object* obj) {
    PrizeData* mails = Mails();
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    // The count was set at an earlier moment, so the index is checked against the store's present
    // size before it is used.
    if (mails == nullptr || row == nullptr || index < 0 ||
        index >= static_cast<int>(mails->GetPrizeArray().size())) {
        return;
    }
    const PrizeData::PrizeInfo& mail = *mails->GetPrizeArray()[static_cast<std::size_t>(index)];
    // OnClickPrizeListItem reads this back with any_cast<uint32_t>, which matches the exact type;
    // storing the id as another integer type would make taps do nothing.
    row->SetData(mail.m_PrizeID);
    // Page 0 is for a collected mail and page 1 for one still to be collected, the reverse of
    // "state" in the single-mail window.
    SetPage(row, "read", mail.m_IsGetPresent ? 0 : 1);
    SetText(row, "mailTxt", UICommonFun::FormatServerStr(mail.m_Title));
    SetText(row, "exileTxt",
            UICommonFun::FormatStr2(LAN_TYPE::UI, "mailLeftTime",
                                    UICommonFun::GetNearTime(
                                        mails->GetLeftTime(mail.m_SendTime, mail.m_IsGetPresent))));
    // The age of the mail: sent at 4400 with the server at 5000, 600 is passed on for formatting.
    SetText(row, "receiveTxt",
            UICommonFun::FormatStr2(LAN_TYPE::UI, "mailNearTime",
                                    UICommonFun::GetNearTime(ServerTime() - mail.m_SendTime)));
    // All rows share these vectors, so the previous row's attachments must go before this one is
    // drawn.
    _dropTypes.clear();
    _dropParams.clear();
    _dropCounts.clear();
    auto* strip = dynamic_cast<platform::ui::List*>(row->GetChildByPath("itemList"));
    if (strip == nullptr) {
        return;
    }
    // Each row has a strip of its own, so the renderer is set per row, and before the count that
    // draws the items.
    strip->itemRenderer = [this](int i, platform::ui::Object* item) { OnItemListRender(i, item); };
    // A collected mail shows an empty strip here, while the single-mail window still lists its
    // attachments.
    if (!mail.m_IsGetPresent) {
        Attachments(mail, _dropTypes, _dropParams, _dropCounts);
    }
    // Also set when it is 0, so that a reused row does not keep the items of another mail.
    strip->SetNumItems(static_cast<int>(_dropTypes.size()));
}

void UIPrizePanel::OnItemListRender(int index, platform::ui::Object* item) {
    if (index >= 0 && index < static_cast<int>(_dropTypes.size())) {
        const auto i = static_cast<std::size_t>(index);
        DrawItem(item, _dropTypes[i], _dropParams[i], _dropCounts[i]);
    }
}

void UIPrizePanel::OnClickPrizeListItem(platform::ui::Object* row) {
    // Only a button that carries a uint32_t gives an id; for anything else the result is null and
    // the tap is ignored.
    const auto* id = row != nullptr && dynamic_cast<platform::ui::Button*>(row) != nullptr
                         ? std::any_cast<uint32_t>(&row->data())
                         : nullptr;
    if (id != nullptr && UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        // The show parameter is signed, and UIPrizeInfoPanel::OnShow casts it back: id 3000000000
        // travels as -1294967296 and arrives unchanged.
        UIManager::Inst->m_WndMgr->ShowPanel(UI_WND::WT_PrizeInfoPanel, static_cast<int32_t>(*id));
    }
}

void UIPrizePanel::OnCollectAllBtnClick() {
    PrizeData* mails = Mails();
    if (mails == nullptr || (_noMail != nullptr && _noMail->visible())) {
        return;
    }
    // One uncollected mail is enough, because the request covers them all, so the loop leaves at
    // the first. If every mail is collected, the error is shown and no request is made.
    for (const auto& mail : mails->GetPrizeArray()) {
        if (!mail->m_IsGetPresent) {
            mails->GetAllPresent();
            return;
        }
    }
    UICommonFun::ShowError(kNothingToCollectError);
}

void UIPrizePanel::OnRemoveAllBtnClick() {
    if (Mails() == nullptr || (_noMail != nullptr && _noMail->visible())) {
        return;
    }
    // The request is made only from this callback, after the player has answered the box;
    // RequestRemoveAllPrize therefore fetches the store again instead of using a pointer from
    // here.
    UICommonFun::ShowMsgBoxOkOrCancel(
        UICommonFun::GetUIStr("MailL4"), [this] { RequestRemoveAllPrize(); }, nullptr);
}

void UIPrizePanel::RequestRemoveAllPrize() {
    if (PrizeData* mails = Mails()) {
        mails->RemoveAllPrize();
    }
}

std::vector<std::string> UIPrizePanel::GetReportTexts() const {
    std::vector<std::string> texts;
    PrizeData* mails = Mails();
    if (mails == nullptr) {
        return texts;
    }
    // Local vectors, since this const method must leave the ones used for drawing alone.
    std::vector<int32_t> types, params, counts;
    for (const auto& mail : mails->GetPrizeArray()) {
        Attachments(*mail, types, params, counts);
        std::string line = UICommonFun::FormatServerStr(mail->m_Title);
        // The bracket opens with the first attachment and closes only if there was one. A mail
        // "Gift" with Gold 100 and Gem 5, not yet collected, reads "Gift (Goldx100, Gemx5) not
        // collected".
        for (std::size_t i = 0; i < types.size(); ++i) {
            line += (i == 0 ? " (" : ", ") +
                    UICommonFun::GetDropName(types[i], params[i], counts[i], false) + "x" +
                    std::to_string(counts[i]);
        }
        line += types.empty() ? "" : ")";
        line += mail->m_IsGetPresent ? " collected" : " not collected";
        texts.push_back(std::move(line));
    }
    return texts;
}

void UIPrizeInfoPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _title = UIBind::Child<TextField>(m_View, "mailTitle");
    _desc = UIBind::Child<TextField>(m_View, "mailDesc.mailDesc");
    _collectBtn = UIBind::Child<Button>(m_View, "collectBtn");
    _itemList = UIBind::Child<List>(m_View, "itemList");
    UIBind::Ctrl(m_View, "state");
    if (_itemList != nullptr) {
        _itemList->itemRenderer = [this](int index, Object* item) {
            OnItemListRender(index, item);
        };
    }
    if (_collectBtn != nullptr) {
        _collectBtn->onClick.Add([this] { OnCollectBtnClick(); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIPrizeInfoPanel::OnShow() {
    UIBasePanel::OnShow();
    // Set before RefreshUI, which finds the mail by this id.
    _prizeID = static_cast<uint32_t>(m_ShowParam1);
    RefreshUI();
}

void UIPrizeInfoPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // A player name has arrived, so the title and body are formatted once more.
    if (evt == EVENT_TYPE_N_RespondGetPlayerName) {
        RefreshUI();
    }
}

void UIPrizeInfoPanel::RefreshUI() {
    PrizeData* mails = Mails();
    const PrizeData::PrizeInfo* mail = mails != nullptr ? mails->GetPrize(_prizeID) : nullptr;
    // If the store has no such mail at this moment, the window keeps what it last drew.
    if (mail == nullptr) {
        return;
    }
    if (_title != nullptr) {
        _title->SetText(UICommonFun::FormatServerStr(mail->m_Title));
    }
    if (_desc != nullptr) {
        _desc->SetText(UICommonFun::FormatMultiServerStr(mail->m_Desc));
    }
    // Page 1 is for a collected mail, page 0 for one with its attachments still to collect.
    SetPage(m_View, "state", mail->m_IsGetPresent ? 1 : 0);
    Attachments(*mail, _dropTypes, _dropParams, _dropCounts);
    if (_itemList != nullptr) {
        _itemList->SetNumItems(static_cast<int>(_dropTypes.size()));
    }
}

void UIPrizeInfoPanel::OnItemListRender(int index, platform::ui::Object* item) {
    if (index >= 0 && index < static_cast<int>(_dropTypes.size())) {
        const auto i = static_cast<std::size_t>(index);
        DrawItem(item, _dropTypes[i], _dropParams[i], _dropCounts[i]);
    }
}

void UIPrizeInfoPanel::OnCollectBtnClick() {
    PrizeData* mails = Mails();
    // Looked up again because the mail may have been collected or removed while the window was
    // open; then no request is made. The window closes in either case, without waiting for the
    // answer.
    const PrizeData::PrizeInfo* mail = mails != nullptr ? mails->GetPrize(_prizeID) : nullptr;
    if (mail != nullptr && !mail->m_IsGetPresent) {
        mails->GetPrizePresent(_prizeID);
    }
    Hide();
}

}  // namespace game
