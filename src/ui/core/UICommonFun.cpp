/*
 * Opens the co-op entry window, starts the show and hide animations of windows, builds their modal
 * mask and reads list selections. The functions keep no state of their own: each works on the
 * objects passed in and on the current toolkit, window manager or game host. Where one of those is
 * missing, the call does nothing or returns an empty result. Both animations go through StopTweens
 * first, so a window can be hidden while it is still opening.
 */
#include "ui/core/UICommonFun.h"

#include "core/UIGameHost.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Tweens.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"

namespace game {

namespace {

// Show parameters: the co-op queue, the advert offer and the room view of co-op play.
constexpr int32_t kQueueCooperate = 1;
constexpr int32_t kAdOfferCooperate = 2;
// This view is passed first and the co-op queue second, while the pre-match window takes the queue
// as its first parameter.
constexpr int32_t kRoomViewCooperate = 4;
// The co-op state of the day's plays.
constexpr int32_t kCoPlaysLeft = 0;
constexpr int32_t kCoPlaysUsed = 1;
constexpr int32_t kCoExtraPlayUsed = 2;

}  // namespace

void UICommonFun::ShowCoPreMatchPanel() {
    UIWndManager* windows = UIManager::Windows();
    const UIGameHost* host = UIGameHost::Get();
    if (!IsSysOpen(LogicDef::SYS_TYPE::Cooperate, true) || windows == nullptr || host == nullptr) {
        return;
    }
    // State 0 opens the pre-match window with parameter 1, state 1 the advert box with 2, state 2
    // the room with 4 and then 1. Other states open nothing.
    switch (host->GetCoMatchState()) {
        case kCoPlaysLeft:
            windows->ShowPanel(UI_WND::WT_PrematchPanel, kQueueCooperate, 0, 0, 0);
            break;
        case kCoPlaysUsed:
            windows->ShowPanel(UI_WND::WT_AdMessageBox, kAdOfferCooperate, 0, 0, 0);
            break;
        case kCoExtraPlayUsed:
            windows->ShowPanel(UI_WND::WT_BattleRoom, kRoomViewCooperate, kQueueCooperate, 0, 0);
            break;
        default:
            break;
    }
}

namespace {

// The toolkit's tweens, after stopping those running on each given object; null without a toolkit.
platform::ui::Tweens* StopTweens(platform::ui::Object* mask, platform::ui::Object* view) {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (toolkit == nullptr) {
        return nullptr;
    }
    // A tween left running would go on writing the same alpha or scale as the new one.
    for (platform::ui::Object* object : {mask, view}) {
        if (object != nullptr) {
            toolkit->GetTweens().Kill(object);
        }
    }
    return &toolkit->GetTweens();
}

}  // namespace

void UICommonFun::PlayShowAni(platform::ui::Object* mask, platform::ui::Object* view) {
    using platform::ui::TweenProperty;
    platform::ui::Tweens* tweens = StopTweens(mask, view);
    if (tweens == nullptr) {
        return;
    }
    if (mask != nullptr) {
        // Set at once because the tween starts 0.1 s later; until then the mask would show at its
        // old alpha. It ends at 0.2 s, together with the view.
        mask->SetAlpha(0);
        tweens->To(mask->Weak(), TweenProperty::Alpha, 0.0f, 1.0f, 0.1f).SetDelay(0.1f);
    }
    if (view != nullptr) {
        view->SetScale(0.5f, 0.5f);
        // BackOut overshoots full size before settling, which gives the spring.
        tweens->To(view->Weak(), TweenProperty::Scale, {0.5f, 0.5f}, {1.0f, 1.0f}, 0.2f)
            .SetEase(platform::ui::Ease::BackOut);
        view->SetAlpha(0.5f);
        tweens->To(view->Weak(), TweenProperty::Alpha, 0.5f, 1.0f, 0.2f);
    }
}

// Only end values are given, so a half-finished show animation turns back from where it stands.
// The call returns once the tweens are started and removes nothing itself.
void UICommonFun::PlayHideAni(platform::ui::Object* mask, platform::ui::Object* view) {
    using platform::ui::TweenProperty;
    platform::ui::Tweens* tweens = StopTweens(mask, view);
    if (tweens == nullptr) {
        return;
    }
    if (mask != nullptr) {
        tweens->To(mask->Weak(), TweenProperty::Alpha, 0.0f, 0.05f);
    }
    if (view != nullptr) {
        tweens->To(view->Weak(), TweenProperty::Scale, platform::engine::Vec2{0.0f, 0.0f}, 0.2f)
            .SetEase(platform::ui::Ease::BackOut);
        // The view is transparent after 0.1 s, halfway through the shrink.
        tweens->To(view->Weak(), TweenProperty::Alpha, 0.0f, 0.1f);
    }
}

platform::ui::Object* UICommonFun::CreateModalMask(platform::ui::Component& view,
                                                   const std::string& url) {
    if (platform::ui::Toolkit::Inst() == nullptr) {
        return nullptr;
    }
    // Covers its whole area, cropping what overflows.
    auto mask = std::make_unique<platform::ui::Loader>();
    mask->SetName("maskBg");
    mask->SetURL(url);
    mask->SetFill(platform::ui::LoaderFill::ScaleNoBorder);
    // The view owns the mask from here on; the returned pointer is only borrowed.
    return view.AddChildAt(std::move(mask), 0);
}

std::optional<int32_t> UICommonFun::SelectedId(const platform::ui::List* list,
                                               const std::vector<int32_t>& ids) {
    const int index = list != nullptr ? list->selectedIndex() : -1;
    // The sign is tested before the cast, as -1 would become a huge index. With ids {10, 20, 30},
    // row 2 gives 30 and row 3 gives none.
    if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) {
        return std::nullopt;
    }
    return ids[static_cast<std::size_t>(index)];
}

}  // namespace game
