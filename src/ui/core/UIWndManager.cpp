/*
 * Creates, shows, steps and destroys the windows, holding at most one per id in m_AllPanels.
 * Creation runs through Register, which joins a window to its view; news of showing, hiding and
 * destruction comes back through OnNotifyUI, which updates the layer counts and the list of shown
 * windows before it passes the event on to them. A window can be removed while its own code is
 * running, so removed windows are parked in m_DestroyedPanels and freed when m_BusyDepth is back
 * at 0. Without a toolkit the registry still works, on views it owns itself.
 */
#include "ui/core/UIWndManager.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/ZvLog.h"
#include "platform/ui/Graph.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/Root.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UIBind.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UIWndClassTable.h"

namespace game {

namespace {

constexpr float kDesignWidth = 828.0f;

// Null means either that no tables are loaded or that they have no row for the id;
// WindowTableLoaded tells the two cases apart.
const UIWndSetting* Row(UI_WND wnd) {
    const ConfigExport* tables = ConfigManager::Tables();
    return tables != nullptr ? tables->GetUIWndSetting(static_cast<int32_t>(wnd)) : nullptr;
}

// Before the window table is loaded (store tests that run without tables), windows are bare
// windows of their id on an empty view; once it is loaded, a window needs its row.
bool WindowTableLoaded() {
    const ConfigExport* tables = ConfigManager::Tables();
    return tables != nullptr && !tables->m_UIWndSettings.Empty();
}

platform::ui::Toolkit* Toolkit() {
    return platform::ui::Toolkit::Inst();
}

void TopAndBottom(float& top, float& bottom) {
    top = UIManager::Inst != nullptr ? static_cast<float>(UIManager::Inst->m_TopArea) : 0;
    bottom = UIManager::Inst != nullptr ? static_cast<float>(UIManager::Inst->m_BottomArea) : 0;
}

}  // namespace

UIWndManager::UIWndManager() {
    // Sized before the first window can register, because Register marks ids in it by position.
    m_WalkedIds.Resize(kWndRange);
}

UIWndManager::~UIWndManager() {
    UnInit();
}

bool UIWndManager::Init() {
    // Makes a repeated Init start with no windows and no second backdrop.
    UnInit();
    // URLs that windows set are checked against the toolkit's packages of the moment.
    UrlLog::SetItemCheck([](std::string_view package, std::string_view item) {
        // Looked up at each check instead of captured, so the check holds no pointer to a toolkit
        // that may be gone. Without a toolkit each item counts as missing.
        platform::ui::Toolkit* toolkit = Toolkit();
        return toolkit != nullptr &&
               toolkit->GetPackages().GetItem(std::string(package), std::string(item)) != nullptr;
    });
    platform::ui::Toolkit* toolkit = Toolkit();
    if (toolkit == nullptr) {
        return true;
    }
    platform::ui::Root& root = toolkit->GetRoot();
    auto bg = std::make_unique<platform::ui::Component>();
    bg->SetName("bgCom");
    bg->SetTouchable(false);
    // Index 0 puts the backdrop beneath what the root already holds. The root takes ownership, so
    // the member is a plain pointer that UnInit has to reset.
    m_BgCom = static_cast<platform::ui::Component*>(root.AddChildAt(std::move(bg), 0));
    auto img = std::make_unique<platform::ui::Graph>();
    img->SetName("bgImg");
    img->SetTouchable(false);
    m_BgImg = m_BgCom->AddChild(std::move(img));
    auto mask = std::make_unique<platform::ui::Graph>();
    mask->SetName("bgMaskImg");
    mask->SetTouchable(false);
    m_BgMaskImg = m_BgCom->AddChild(std::move(mask));
    m_BgCom->SetMask(m_BgMaskImg, true);
    // The two graphs have no shape until this first sizing draws them.
    OnSizeChange();
    return true;
}

bool UIWndManager::GameInit() {
    CreateClickAni();
    // Built but left hidden, unlike the windows below, which are shown at once.
    CreatePanel(UI_WND::WT_MessageBox);
    for (UI_WND wnd : {UI_WND::WT_SceneNotify, UI_WND::WT_NotifyPanel, UI_WND::WT_TipPanel,
                       UI_WND::WT_HeadNamePanel}) {
        ShowPanel(wnd, 0, 0, 0, 0);
    }
    // An unset hook counts as a published build, so the debug view appears just when the
    // application states that the build is not published.
    if (s_IsPublish != nullptr && !s_IsPublish()) {
        ShowPanel(UI_WND::WT_DebugView, 0, 0, 0, 0);
    }
    return true;
}

void UIWndManager::UnInit() {
    // Keeps the windows destroyed below alive until the clean-up is over. If UnInit is itself
    // called from a window's handler, the outermost step frees them instead.
    ++m_BusyDepth;
    // The ids are copied first because Destory can take entries out of the map during the loop,
    // and sorted so that windows go in ascending order.
    std::vector<int32_t> ids;
    ids.reserve(m_AllPanels.size());
    for (const auto& [id, panel] : m_AllPanels) {
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids) {
        // Looked up again, since destroying one window may already have removed another.
        if (UIBasePanel* panel = GetPanel(static_cast<UI_WND>(id))) {
            panel->Destory();
            // A window without a row fires its destruction like any other; one whose event did
            // not reach this registry (no UI root routes it) is forgotten here.
            if (auto node = m_AllPanels.extract(id)) {
                m_DestroyedPanels.push_back(std::move(node.mapped()));
            }
        }
    }
    m_AllPanels.clear();
    m_WalkedIds.Clear();
    m_AllEventPanels.clear();
    for (platform::ui::Object** decoration :
         {reinterpret_cast<platform::ui::Object**>(&m_ClickClip),
          reinterpret_cast<platform::ui::Object**>(&m_BgCom)}) {
        if (*decoration != nullptr) {
            (*decoration)->Dispose();
            *decoration = nullptr;
        }
    }
    // Both graphs were children of m_BgCom, so their pointers are reset here without a disposal of
    // their own.
    m_BgImg = nullptr;
    m_BgMaskImg = nullptr;
    // These views are owned here, so they are kept until the Destory calls above, which may still
    // use them, are done.
    m_UnrootedViews.clear();
    m_NextCheckDestroyFrame = 0;
    if (--m_BusyDepth == 0) {
        m_DestroyedPanels.clear();
    }
}

std::unique_ptr<platform::ui::Component> UIWndManager::MakeView(UI_WND wnd,
                                                                const UIWndSetting* row) {
    const std::string name = UIWndClassTable::MemberName(wnd);
    platform::ui::Toolkit* toolkit = Toolkit();
    if (row == nullptr) {
        auto view = std::make_unique<platform::ui::Component>();
        view->SetName(name);
        return view;
    }
    // The package must be in the toolkit before the object is created from it. If the creation
    // fails, the reference is given back below, so a null result leaves no count behind.
    TakePackage(row->package);
    std::unique_ptr<platform::ui::Component> view;
    if (toolkit != nullptr) {
        view = toolkit->GetPackages().CreateObject(row->package, row->comname);
    }
    if (view == nullptr) {
        ZvLog::Error("Create Panel View Failed. Type Is: " + name);
        GivePackage(row->package);
    } else {
        // Named after the window, so that a path from the root ("WT_MessageBox.n8") reaches it.
        view->SetName(name);
    }
    return view;
}

void UIWndManager::TakePackage(const std::string& package) {
    if (m_PackageRefs != nullptr) {
        m_PackageRefs->LoadPackage(package);
    }
    // A package the resource manager could not add (no resource manager, or no description
    // loaded for it) comes from the application's own folder, uncounted.
    platform::ui::Toolkit* toolkit = Toolkit();
    if (toolkit != nullptr && !package.empty() &&
        toolkit->GetPackages().GetPackage(package) == nullptr) {
        toolkit->GetPackages().AddBuiltIn(package);
    }
}

void UIWndManager::GivePackage(const std::string& package) {
    if (m_PackageRefs != nullptr) {
        m_PackageRefs->UnLoadPackage(package);
    }
}

UIBasePanel* UIWndManager::CreatePanel(UI_WND wnd) {
    // A repeated call returns the window that exists, without a second Init.
    if (UIBasePanel* panel = GetPanel(wnd)) {
        return panel;
    }
    const UIWndSetting* row = Row(wnd);
    if (row == nullptr && WindowTableLoaded()) {
        ZvLog::Error("Create Panel Failed. Can Not Find Setting.Type:" +
                     UIWndClassTable::MemberName(wnd));
        return nullptr;
    }
    std::unique_ptr<UIBasePanel> panel;
    if (const UIWndClassTable::Factory* factory = UIWndClassTable::Find(wnd)) {
        panel = (*factory)();
        if (panel == nullptr) {
            ZvLog::Error("Create Panel Class Failed. Type Is: " + UIWndClassTable::MemberName(wnd));
            return nullptr;
        }
    } else {
        panel = std::make_unique<UIBasePanel>();
    }
    return Register(wnd, std::move(panel), row);
}

// Puts a ready-made window in the place of whatever its id holds. The old window is taken out
// first, so when the new one then gets no row or no view, the id is left without a window.
UIBasePanel* UIWndManager::AddPanel(std::unique_ptr<UIBasePanel> panel) {
    if (panel == nullptr) {
        return nullptr;
    }
    const UI_WND wnd = panel->m_WndType;
    if (auto node = m_AllPanels.extract(static_cast<int32_t>(wnd))) {
        // The window it replaces goes without its events: dropped from the shown list as a hide
        // would, its view and mask disposed, its package reference handed on to the new one.
        std::unique_ptr<UIBasePanel> old = std::move(node.mapped());
        if (old->IsShow()) {
            OnPanelHide(wnd);
        }
        old->m_DelayCallInfos.clear();
        if (old->m_View != nullptr) {
            old->m_View->Dispose();
        }
        // Cuts the old window off from its disposed view and mask, as the object may live on for a
        // while among the parked ones.
        old->m_View = nullptr;
        old->m_MaskBg = nullptr;
        if (const UIWndSetting* row = Row(wnd)) {
            GivePackage(row->package);
        }
        m_DestroyedPanels.push_back(std::move(old));
        // At depth 0 no walk or event is under way here, so the old window can go at once;
        // otherwise its code may still be on the call stack.
        if (m_BusyDepth == 0) {
            m_DestroyedPanels.clear();
        }
    }
    const UIWndSetting* row = Row(wnd);
    if (row == nullptr && WindowTableLoaded()) {
        ZvLog::Error("Create Panel Failed. Can Not Find Setting.Type:" +
                     UIWndClassTable::MemberName(wnd));
        return nullptr;
    }
    return Register(wnd, std::move(panel), row);
}

UIBasePanel* UIWndManager::Register(UI_WND wnd, std::unique_ptr<UIBasePanel> panel,
                                    const UIWndSetting* row) {
    std::unique_ptr<platform::ui::Component> view = MakeView(wnd, row);
    if (view == nullptr) {
        return nullptr;
    }
    view->SetVisible(false);
    // View and id are set before Init, because that is where a window looks up its children in
    // m_View.
    panel->m_View = view.get();
    panel->m_WndType = wnd;
    // During Init the window is not yet in m_AllPanels and its view is not yet under the root, so
    // a window must not look itself up through GetPanel here.
    panel->Init();
    if (platform::ui::Toolkit* toolkit = Toolkit()) {
        // The root owns the view from now on and the window keeps a plain pointer to it; without a
        // root, m_UnrootedViews owns it instead.
        toolkit->GetRoot().AddChild(std::move(view));
    } else {
        m_UnrootedViews.push_back(std::move(view));
    }
    auto& slot = m_AllPanels[static_cast<int32_t>(wnd)];
    slot = std::move(panel);
    // An id outside the range is still registered and can be shown, but it gets no frame step and
    // no check for automatic destruction.
    if (const auto id = static_cast<int32_t>(wnd); id >= 0 && id < kWndRange) {
        m_WalkedIds.Set(static_cast<std::size_t>(id), true);
    }
    return slot.get();
}

UIBasePanel* UIWndManager::ShowPanel(UI_WND wnd, int32_t param1, int32_t param2, int32_t param3,
                                     int32_t param4) {
    UIBasePanel* panel = CreatePanel(wnd);
    if (panel == nullptr) {
        return nullptr;
    }
    // Stored before Show, so that the window finds them when it reacts to being shown. For a
    // window already on screen they are overwritten as well.
    panel->m_ShowParam1 = param1;
    panel->m_ShowParam2 = param2;
    panel->m_ShowParam3 = param3;
    panel->m_ShowParam4 = param4;
    panel->Show();
    return panel;
}

UIBasePanel* UIWndManager::GetPanel(UI_WND wnd) const {
    auto it = m_AllPanels.find(static_cast<int32_t>(wnd));
    return it != m_AllPanels.end() ? it->second.get() : nullptr;
}

void UIWndManager::TogglePanel(UI_WND wnd) {
    if (IsPanelShow(wnd)) {
        HidePanel(wnd);
    } else {
        ShowPanel(wnd, 0, 0, 0, 0);
    }
}

void UIWndManager::HidePanel(UI_WND wnd) {
    if (UIBasePanel* panel = GetPanel(wnd)) {
        panel->Hide();
    }
}

bool UIWndManager::IsPanelShow(UI_WND wnd) const {
    const UIBasePanel* panel = GetPanel(wnd);
    return panel != nullptr && panel->IsShow();
}

void UIWndManager::HideAllQueueWnd() {
    // Collected first: hiding a window may show or hide others.
    std::vector<UI_WND> queued;
    for (const auto& [id, panel] : m_AllPanels) {
        const UIWndSetting* row = Row(static_cast<UI_WND>(id));
        if (panel->IsShow() && row != nullptr && row->isqueuewnd != 0) {
            queued.push_back(static_cast<UI_WND>(id));
        }
    }
    std::sort(queued.begin(), queued.end());
    // Each window is looked up again by HidePanel, so one that an earlier hide destroyed is passed
    // over.
    for (UI_WND wnd : queued) {
        HidePanel(wnd);
    }
}

void UIWndManager::FrameLoop(float dt) {
    // Held for the whole walk, so a window destroyed in its own frame step is just parked and the
    // call into it can return.
    ++m_BusyDepth;
    // The first frame runs the check, and the countdown then makes the distance one more than
    // kCheckDestroyFrames: were that 30, the checks would fall on frames 1, 32 and 63.
    if (m_NextCheckDestroyFrame == 0) {
        CheckDestroyPanel();
        m_NextCheckDestroyFrame = kCheckDestroyFrames;
    } else {
        --m_NextCheckDestroyFrame;
    }
    // Read afresh at every step: a window's frame step may register another one further on.
    m_WalkedIds.ForEach(kWndRange, [this, dt](std::size_t id) {
        UIBasePanel* panel = GetPanel(static_cast<UI_WND>(id));
        // An id stays marked after its window is destroyed, so the lookup may well find nothing.
        if (panel != nullptr && panel->IsShow()) {
            panel->FrameLoop(dt);
        }
    });
    if (--m_BusyDepth == 0) {
        m_DestroyedPanels.clear();
    }
}

void UIWndManager::CheckDestroyPanel() {
    // Counted here too, as this method can be called on its own. Within FrameLoop the depth does
    // not reach 0 at the end, and the freeing waits for the outer step.
    ++m_BusyDepth;
    m_WalkedIds.ForEach(kWndRange, [this](std::size_t id) {
        UIBasePanel* panel = GetPanel(static_cast<UI_WND>(id));
        if (panel != nullptr && panel->IsAutoDestory()) {
            panel->Destory();
        }
    });
    if (--m_BusyDepth == 0) {
        m_DestroyedPanels.clear();
    }
}

void UIWndManager::OnPanelShow(UI_WND wnd) {
    UIBasePanel* panel = GetPanel(wnd);
    if (panel == nullptr) {
        return;
    }
    const UIWndSetting* row = Row(wnd);
    const int32_t layer = row != nullptr ? row->layer : 0;
    const int32_t count = ++m_LayerPanelCounts[layer];
    if (panel->m_View != nullptr) {
        // The layer plus the number of its windows now shown puts a newcomer above those shown
        // before it: with layer 100 and two windows up, the third gets 103. Layers therefore have
        // to lie further apart than the number of windows shown in one.
        panel->m_View->SetSortingOrder(layer + count);
    }
    // Appending keeps the list in the order of showing, so OnNotifyUI, which walks it from the
    // end, reaches the newest window first.
    m_AllEventPanels.push_back(wnd);
}

// Works from the id alone, which lets AddPanel call it after the old window has left the map.
void UIWndManager::OnPanelHide(UI_WND wnd) {
    const UIWndSetting* row = Row(wnd);
    const int32_t layer = row != nullptr ? row->layer : 0;
    if (auto it = m_LayerPanelCounts.find(layer); it != m_LayerPanelCounts.end()) {
        --it->second;
    }
    if (auto it = std::find(m_AllEventPanels.begin(), m_AllEventPanels.end(), wnd);
        it != m_AllEventPanels.end()) {
        m_AllEventPanels.erase(it);
    }
}

void UIWndManager::OnPanelDestory(UI_WND wnd) {
    auto node = m_AllPanels.extract(static_cast<int32_t>(wnd));
    // A second event for the same id ends here, so its package reference is not given back twice.
    if (!node) {
        return;
    }
    if (const UIWndSetting* row = Row(wnd)) {
        GivePackage(row->package);
    }
    std::erase(m_AllEventPanels, wnd);
    // Moved aside, not freed, because the event can arrive while the window's own code is still
    // running.
    m_DestroyedPanels.push_back(std::move(node.mapped()));
}

void UIWndManager::OnNotifyUI(int32_t evt) {
    ++m_BusyDepth;
    // Read before any window runs: a window that shows or hides another replaces the arguments.
    const auto wnd = static_cast<UI_WND>(EventManager::Inst().m_Arg1);
    // The lists are updated before the event goes round: a window just shown receives its own show
    // event, while one just hidden or destroyed is no longer among the receivers.
    switch (evt) {
        case EVENT_TYPE_UI_OnPanelShow:
            OnPanelShow(wnd);
            break;
        case EVENT_TYPE_UI_OnPanelHide:
            OnPanelHide(wnd);
            break;
        case EVENT_TYPE_UI_OnPanelDestory:
            OnPanelDestory(wnd);
            break;
        default:
            break;
    }
    // By position over the live list: handlers may show and hide windows meanwhile, and
    // positions the list no longer reaches are skipped.
    for (size_t i = m_AllEventPanels.size(); i-- > 0;) {
        // With five entries, if the handler at position 4 hides three windows, positions 3 and 2
        // are gone and the walk resumes at 1.
        if (i >= m_AllEventPanels.size()) {
            continue;
        }
        if (UIBasePanel* panel = GetPanel(m_AllEventPanels[i])) {
            panel->OnNotifyUI(evt);
        }
    }
    if (--m_BusyDepth == 0) {
        m_DestroyedPanels.clear();
    }
}

void UIWndManager::OnSizeChange() {
    platform::ui::Toolkit* toolkit = Toolkit();
    if (toolkit != nullptr && m_BgCom != nullptr) {
        const platform::ui::Root& root = toolkit->GetRoot();
        const float width = root.width();
        const float height = root.height();
        float top = 0;
        float bottom = 0;
        TopAndBottom(top, bottom);
        const platform::engine::Color black = platform::engine::Color::Black();
        m_BgCom->SetXY(0, 0);
        m_BgCom->SetSize(width, height);
        m_BgImg->SetXY(0, 0);
        m_BgImg->DrawRect(width, height, 0, black, black);
        // The rectangle is the design area, centred when the root is wider and kept clear of the
        // top and bottom areas. A root 1000 wide gives x 86 and width 828; one 750 wide gives x 0
        // and width 750. A height of 1600 with areas of 60 and 40 leaves 1500, starting at y 60.
        m_BgMaskImg->SetXY(width > kDesignWidth ? (width - kDesignWidth) * 0.5f : 0, top);
        m_BgMaskImg->DrawRect(std::min(width, kDesignWidth), height - top - bottom, 0, black,
                              black);
    }
    // Walks the map itself, so a window must not create or destroy windows in its OnSizeChange.
    for (const auto& [id, panel] : m_AllPanels) {
        panel->OnSizeChange();
    }
}

void UIWndManager::CreateClickAni() {
    platform::ui::Toolkit* toolkit = Toolkit();
    if (m_ClickClip != nullptr || toolkit == nullptr) {
        return;
    }
    // "common" is resident once the UI root has started; before that (or without its
    // description) it comes from the application's own folder.
    if (toolkit->GetPackages().GetPackage("common") == nullptr) {
        toolkit->GetPackages().AddBuiltIn("common");
    }
    const platform::ui::PackageItem* item = toolkit->GetPackages().GetItem("common", "ClickAni");
    // Without a movie clip under that name m_ClickClip stays null, and PlayClickAni then does
    // nothing.
    if (item == nullptr || item->GetKind() != platform::ui::PackageItem::Kind::MovieClip) {
        return;
    }
    auto clip = std::make_unique<platform::ui::MovieClip>();
    clip->SetName("ClickAni");
    clip->SetSize(item->Width(), item->Height());
    clip->SetSrc("ui://common/ClickAni");
    clip->SetFrames(item->Frames());
    clip->SetInterval(item->Interval());
    clip->SetPlaySettings(0, -1, 1, -1);
    clip->SetPlaying(false);
    clip->SetVisible(false);
    // The clip appears where the player taps, so it must not take touches meant for what lies
    // beneath it.
    clip->SetTouchable(false);
    clip->SetPivot(0.5f, 0.5f, true);
    clip->SetSortingOrder(kClickAniSortingOrder);
    // The handler captures this registry, so the clip must not outlive it; UnInit, which the
    // destructor also runs, disposes the clip.
    clip->onPlayEnd.Add([this](platform::ui::EventContext&) { OnPlayClickAniEnd(); });
    m_ClickClip = toolkit->GetRoot().AddChild(std::move(clip));
}

void UIWndManager::PlayClickAni(float x, float y) {
    platform::ui::Toolkit* toolkit = Toolkit();
    // The effect is off until the application installs the hook and the hook agrees.
    if (m_ClickClip == nullptr || toolkit == nullptr || s_ShowScreenEffect == nullptr ||
        !s_ShowScreenEffect()) {
        return;
    }
    const platform::ui::Root& root = toolkit->GetRoot();
    m_ClickClip->SetPlaySettings(0, -1, 1, -1);
    // Back to the first frame, so a tap during a running animation starts it over at the new
    // place.
    m_ClickClip->SetFrame(0);
    m_ClickClip->SetPlaying(true);
    m_ClickClip->SetVisible(true);
    // Dividing by the root's scale turns the given point into root coordinates: 600 at a scale of
    // 2 becomes 300.
    m_ClickClip->SetXY(x / root.scaleX(), y / root.scaleY());
}

void UIWndManager::OnPlayClickAniEnd() {
    if (m_ClickClip != nullptr) {
        m_ClickClip->SetVisible(false);
    }
}

}  // namespace game
