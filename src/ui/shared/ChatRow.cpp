/*
 * Sizes and places the parts of a chat row and resolves its sender through the role cache.
 * SetSide, SetMessage and SetSender each fill one aspect of a row; the first two must be given the
 * same side, or the bubble and the name part ways. Unknown senders are only queued while rows are
 * filled, and ShowLines sends the queue once the row count is set.
 */
#include "ui/shared/ChatRow.h"

#include "data/CacheData.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"

namespace game::ChatRow {

namespace {

constexpr int kTextType = 0;
constexpr int kEmojiType = 1;

}  // namespace

void SetSide(platform::ui::Component* item, bool left) {
    using namespace platform::ui;
    if (item == nullptr) {
        return;
    }
    UIComFill::SetPage(item, "side", left ? kOtherSide : kOwnSide);
    if (auto* name = UIBind::Child<TextField>(item, "name")) {
        name->SetAlign(left ? TextAlign::Left : TextAlign::Right);
    }
}

void SetMessage(platform::ui::Component* item, const std::string& text, bool left) {
    using namespace platform::ui;
    if (item == nullptr) {
        return;
    }
    // A non-empty path means the text stands for an emoji. That row skips all measuring and takes
    // the fixed height.
    const std::string emoji = UICommonFun::GetEmojiPath(std::string_view(text));
    if (!emoji.empty()) {
        UIComFill::SetPage(item, "type", kEmojiType);
        UIComFill::SetUrl(item, "emoji", emoji);
        item->SetHeight(kEmojiHeight);
        return;
    }
    // Set on this path too, since a reused row may still be on the emoji page.
    UIComFill::SetPage(item, "type", kTextType);
    auto* msg = UIBind::Child<TextField>(item, "msg");
    auto* msgBg = UIBind::Child<Loader>(item, "msgBg");
    if (msg == nullptr) {
        return;
    }
    // A reused row may hold a wrapped line: measure the new one on one line first.
    msg->SetAutoSize(AutoSize::Both);
    msg->SetText(text);
    // A text measuring 520 is fixed at 400 and grows in height instead; one measuring 100 keeps
    // its width, so its bubble stays short.
    if (msg->width() > kMsgMaxWidth) {
        msg->SetAutoSize(AutoSize::Height);
        msg->SetWidth(kMsgMaxWidth);
    }
    // Read after the wrap decision, because the player's own line is placed by it: a width of 200
    // puts the text at 585 - 200 = 385 and the bubble at 566 - 200 = 366.
    const float width = msg->width();
    msg->SetXY(left ? kOtherMsgX : kOwnMsgRight - width, kMsgY);
    if (msgBg != nullptr) {
        msgBg->SetXY(left ? kOtherMsgBgX : kOwnMsgBgRight - width, kMsgBgY);
    }
    // Comes last, as wrapping changes the text's height: a text 30 high gives a row of 142.
    item->SetHeight(msg->height() + kMsgExtraHeight);
}

void SetSender(platform::ui::Component* item, uint32_t playerID) {
    using namespace platform::ui;
    CacheData* cache = DataManager::Inst != nullptr ? &DataManager::Inst->m_Cache : nullptr;
    if (item == nullptr || cache == nullptr) {
        return;
    }
    if (const CacheData::RoleNameCache* role = cache->GetRoleCache(playerID)) {
        UIComFill::SetText(item, "name", role->RoleName);
        UIAvatarCom::PlayerComRender(playerID, 0, UIBind::Child<Component>(item, "avatar"),
                                     nullptr);
    } else {
        // This only queues the player; DoRequestRoleCache in ShowLines sends the request.
        cache->AddRequestRoleCache(playerID, 0);
    }
}

void ShowLines(platform::ui::List* list, const ChatMessageList* lines) {
    if (list != nullptr) {
        list->SetNumItems(lines != nullptr ? static_cast<int>(lines->size()) : 0);
    }
    // Has to follow SetNumItems, so that senders queued while the rows are filled go out in the
    // same call. It runs even without a list.
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Cache.DoRequestRoleCache();
    }
}

// Ask before adding lines: a new line moves the end, and a list that was at its end no longer is.
bool IsAtEnd(const platform::ui::List* list) {
    const platform::ui::ScrollPane* pane =
        list != nullptr ? list->scrollPane<platform::ui::ScrollPane>() : nullptr;
    return pane == nullptr || pane->IsBottomMost();
}

void ScrollToEnd(platform::ui::List* list) {
    if (platform::ui::ScrollPane* pane =
            list != nullptr ? list->scrollPane<platform::ui::ScrollPane>() : nullptr) {
        pane->ScrollBottom(false);
    }
}

}  // namespace game::ChatRow
