/*
 * Fills and places the tip and runs the pool of rows that its list form is built from. A
 * single-text tip is sized from its text and placed at once, while a list tip moves a cursor,
 * _listHeight, down the box row by row and gets its final height and place in EndAddListTemp. Rows
 * go from a cache to a used list when taken and return when the tip closes or the window shows or
 * hides, staying children of the content box throughout. Mask and box are switched together, so
 * the box's visibility tells whether a tip is open.
 */
#include "ui/core/UITipPanel.h"

#include <utility>

#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Packages.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UIBind.h"

namespace game {

namespace {

// Room around the text of a single-text tip, and the list's first row, end and gaps.
constexpr float kTextPadding = 70.0f;
constexpr float kListTop = 45.0f;
// A provisional height, in force until EndAddListTemp knows where the rows end.
constexpr float kListOpenHeight = 60.0f;
constexpr float kListBottom = 20.0f;
constexpr float kRowGap = 5.0f;
// How far the box stands from the finger, and the least room it needs above it.
constexpr float kTouchGap = 50.0f;
// The left edge used when centring on the finger would put the box at or past the root's left
// side.
constexpr float kLeftMargin = 5.0f;

void SetText(platform::ui::Component& row, std::string_view name, const std::string& text) {
    if (auto* field = UIBind::Child<platform::ui::TextField>(&row, name)) {
        field->SetText(text);
    }
}

void SetUrl(platform::ui::Component& row, std::string_view name, const std::string& url) {
    if (auto* loader = UIBind::Child<platform::ui::Loader>(&row, name)) {
        // The result of the check does not hold anything back: the loader gets the URL either way.
        UrlLog::Check(url);
        loader->SetURL(url);
    }
}

}  // namespace

void UITipPanel::Init() {
    UIBasePanel::Init();
    _bgMask = UIBind::Child<platform::ui::Loader>(m_View, "mask");
    _contentBox = UIBind::Child<platform::ui::Component>(m_View, "content");
    _title = UIBind::Child<platform::ui::TextField>(_contentBox, "n2");
    _content = UIBind::Child<platform::ui::RichText>(_contentBox, "n3");
    if (_bgMask != nullptr) {
        _bgMask->onClick.Set([this] { CloseTipPanel(); });
    }
    // The window itself stays shown, so without this an empty tip and its mask would cover the
    // screen from the start.
    SetOpen(false);
}

void UITipPanel::UnInit() {
    UIBasePanel::UnInit();
    // Cached rows are hidden but still real components, so they are disposed along with the ones
    // in use. A reference whose row is already gone gives null and is merely dropped.
    for (Rows* rows : {&_usedImgSubs, &_usedTitleSubs, &_cacheImgSubs, &_cacheTitleSubs}) {
        for (const auto& row : *rows) {
            if (platform::ui::Component* live = row.Get()) {
                live->Dispose();
            }
        }
        rows->clear();
    }
}

void UITipPanel::OnHide() {
    UIBasePanel::OnHide();
    ResetCom();
}

void UITipPanel::OnShow() {
    UIBasePanel::OnShow();
    ResetCom();
}

void UITipPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
}

void UITipPanel::OpenTipPanel(const std::string& title, const std::string& desc) {
    if (_title != nullptr) {
        _title->SetText(title);
    }
    if (_content != nullptr) {
        _content->SetText(desc);
    }
    SetOpen(true);
    if (_contentBox != nullptr) {
        // Read after SetText, because the box follows the height of the new text: a text 120 high
        // makes a box 190 high.
        _contentBox->SetHeight((_content != nullptr ? _content->height() : 0.0f) + kTextPadding);
    }
    RefreshWndPos();
}

void UITipPanel::OpenListPanel(const std::string& title) {
    if (_title != nullptr) {
        _title->SetText(title);
    }
    // The text field shares the box with the rows, so the text of an earlier tip would otherwise
    // show among them.
    if (_content != nullptr) {
        _content->SetText("");
    }
    // Without this reset the rows would continue below the end of the previous list.
    _listHeight = kListTop;
    SetOpen(true);
    if (_contentBox != nullptr) {
        _contentBox->SetHeight(kListOpenHeight);
    }
    RefreshWndPos();
}

void UITipPanel::AddImageTemp(const std::string& bg, const std::string& icon,
                              const std::string& count, const std::string& desc) {
    platform::ui::Component* row = GetImgCom();
    // The cursor has not moved yet, so a row that cannot be made leaves no gap in the list.
    if (row == nullptr) {
        return;
    }
    row->SetVisible(true);
    SetUrl(*row, "bg", bg);
    SetUrl(*row, "icon", icon);
    SetText(*row, "count", count);
    SetText(*row, "desc", desc);
    // Comes after the texts, since the step to the next row is taken from the height of the
    // description just set.
    PlaceRow(*row);
}

void UITipPanel::AddTitleTemp(const std::string& title, const std::string& desc) {
    platform::ui::Component* row = GetTitleCom();
    if (row == nullptr) {
        return;
    }
    row->SetVisible(true);
    SetText(*row, "n5", title);
    SetText(*row, "desc", desc);
    PlaceRow(*row);
}

void UITipPanel::EndAddListTemp() {
    if (_contentBox != nullptr) {
        _contentBox->SetHeight(_listHeight + kListBottom);
    }
    // Placed a second time because the final height decides whether the box still fits above the
    // finger.
    RefreshWndPos();
}

void UITipPanel::CloseTipPanel() {
    ResetCom();
    SetOpen(false);
}

void UITipPanel::RefreshWndPos() {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (toolkit == nullptr || _contentBox == nullptr) {
        return;
    }
    platform::ui::Stage& stage = toolkit->GetStage();
    const platform::engine::Vec2 touch = stage.ScreenToRoot(stage.TouchPosition());
    const float w = _contentBox->width();
    const float h = _contentBox->height();
    float x = 0;
    // The box is centred on the finger unless its full width would not fit to the right of it;
    // then it sits flush with the right edge. For a box 400 wide, a touch at 500 gives x 428, a
    // touch at 300 gives 100, and a touch at 150 would give -50 and so becomes 5.
    if (touch.x + w > kRootWidth) {
        x = kRootWidth - w;
    } else {
        x = touch.x - w / 2;
        if (x <= 0) {
            x = kLeftMargin;
        }
    }
    // Above the finger is preferred, with 50 between them, as long as 50 also remain over the box.
    // For a box 200 high, a touch at y 400 gives 150; a touch at 280 would give 30, so the box
    // goes below, at 330.
    const float above = touch.y - kTouchGap - h;
    const float y = above < kTouchGap ? touch.y + kTouchGap : above;
    platform::ui::Component* holder = _contentBox->parent();
    // The place was worked out in root coordinates but SetXY takes those of the parent, which
    // differ when the view is not at the root's origin.
    const platform::engine::Vec2 local =
        holder != nullptr ? holder->RootToLocal({x, y}) : platform::engine::Vec2{x, y};
    _contentBox->SetXY(local.x, local.y);
}

void UITipPanel::ResetCom() {
    const auto recycle = [](Rows& used, Rows& cache) {
        for (auto& row : used) {
            if (platform::ui::Component* live = row.Get()) {
                live->SetVisible(false);
                // Moving the reference out leaves a spent entry in the used list, which the clear
                // below removes.
                cache.push_back(std::move(row));
            }
        }
        used.clear();
    };
    recycle(_usedImgSubs, _cacheImgSubs);
    recycle(_usedTitleSubs, _cacheTitleSubs);
}

platform::ui::Component* UITipPanel::GetImgCom() {
    return TakeRow(_cacheImgSubs, _usedImgSubs, kImageRow);
}

platform::ui::Component* UITipPanel::GetTitleCom() {
    return TakeRow(_cacheTitleSubs, _usedTitleSubs, kTitleRow);
}

bool UITipPanel::IsTipOpen() const {
    return _contentBox != nullptr && _contentBox->visible();
}

platform::ui::Component* UITipPanel::TakeRow(Rows& cache, Rows& used, const char* item) {
    platform::ui::Component* row = nullptr;
    // Takes the row cached longest and discards references whose row no longer exists. A reused
    // row comes back hidden and with its old contents, so the callers make it visible and set its
    // fields again.
    while (row == nullptr && !cache.empty()) {
        row = cache.front().Get();
        cache.erase(cache.begin());
    }
    if (row == nullptr) {
        platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
        if (toolkit == nullptr || _contentBox == nullptr) {
            return nullptr;
        }
        std::unique_ptr<platform::ui::Component> made =
            toolkit->GetPackages().CreateObject(kRowPackage, item);
        if (made == nullptr) {
            UIBind::ReportMiss(_contentBox, std::string(kRowPackage) + "/" + item, "component");
            return nullptr;
        }
        made->SetName(item);
        // The content box owns the new row from here on; the used list holds just a reference to
        // it.
        row = _contentBox->AddChild(std::move(made));
    }
    used.emplace_back(row);
    return row;
}

void UITipPanel::PlaceRow(platform::ui::Component& row) {
    row.SetY(_listHeight);
    auto* desc = UIBind::Child<platform::ui::TextField>(&row, "desc");
    // With descriptions 30 and 50 high, the rows go to 45 and 80 and the cursor ends at 135, which
    // EndAddListTemp turns into a box 155 high.
    _listHeight += (desc != nullptr ? desc->height() : 0.0f) + kRowGap;
}

void UITipPanel::SetOpen(bool open) {
    if (open) {
        // Done at each opening, so that a root resized or a view moved since the last tip is
        // covered in full.
        CoverRoot();
    }
    if (_bgMask != nullptr) {
        _bgMask->SetVisible(open);
    }
    if (_contentBox != nullptr) {
        _contentBox->SetVisible(open);
    }
}

void UITipPanel::CoverRoot() {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (toolkit == nullptr || _bgMask == nullptr || _bgMask->parent() == nullptr) {
        return;
    }
    const platform::ui::Root& root = toolkit->GetRoot();
    // The root's corner in the coordinates of the mask's parent: for an unscaled parent standing
    // 100 to the right of the root, x is -100.
    const platform::engine::Vec2 origin = _bgMask->parent()->RootToLocal({0, 0});
    _bgMask->SetXY(origin.x, origin.y);
    _bgMask->SetSize(root.width(), root.height());
}

}  // namespace game
