/*
 * Runs the start-up cover: Init loads the built-in package and builds a hidden view on the UI
 * root, Show reveals it, FrameLoop animates the bar and UnInit takes the view down until the next
 * Init. Show, Hide, ShowCoverGroup and FrameLoop do nothing before Init, while SetDesc may come
 * earlier because its text is kept for BuildView to put up. Widgets are held as handles and tested
 * before use, so a run without a toolkit or layout still passes through these calls.
 */
#include "ui/lobby/UIFirstPanel.h"

#include "core/ZvLog.h"
#include "core/ZvRandom.h"
#include "platform/engine/Time.h"
#include "platform/ui/Component.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Package.h"
#include "platform/ui/Packages.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UIBind.h"

namespace game {

UIFirstPanel* UIFirstPanel::Inst = nullptr;
float UIFirstPanel::s_deltaTime = 0;

UIFirstPanel::UIFirstPanel() {
    Inst = this;
    s_deltaTime = 0;
    CoverScreen::Register(this);
}

UIFirstPanel::~UIFirstPanel() {
    CoverScreen::Unregister(this);
    // A newer panel may already have stored itself in Inst; destroying an older one must not clear
    // that pointer.
    if (Inst == this) {
        Inst = nullptr;
    }
}

void UIFirstPanel::Init() {
    if (platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst()) {
        platform::ui::Packages& packages = toolkit->GetPackages();
        // Looked up by name each time: the pointer kept from an earlier toolkit may be stale.
        platform::ui::Package* package = packages.GetPackage(kPackageName);
        // A registered package with m_LoadedPkg set means an earlier Init loaded it, so its assets
        // are reloaded; one found while m_LoadedPkg is null gets the full first load instead.
        if (package != nullptr && m_LoadedPkg != nullptr) {
            package->ReloadAssets();
        } else {
            if (package == nullptr) {
                package = packages.AddBuiltIn(kPackageName);
            }
            if (package != nullptr) {
                package->LoadAllAssets();
            } else {
                ZvLog::Warning("cover screen package: " + packages.LastError());
            }
        }
        m_LoadedPkg = package;
        BuildView();
    }
    // Set even without a toolkit, so SetDesc still writes its lines to the log.
    m_InitSuc = true;
}

void UIFirstPanel::BuildView() {
    platform::ui::Toolkit& toolkit = *platform::ui::Toolkit::Inst();
    // A second Init without UnInit replaces the view rather than leaving one behind.
    if (platform::ui::Component* old = m_View.Get()) {
        old->Dispose();
    }
    m_View.Reset();
    if (m_LoadedPkg == nullptr) {
        return;
    }
    std::unique_ptr<platform::ui::Component> made =
        toolkit.GetPackages().CreateObject(kPackageName, kComponentName);
    if (made == nullptr) {
        ZvLog::Warning("cover screen view: " + toolkit.GetPackages().LastError());
        return;
    }
    platform::ui::Root& root = toolkit.GetRoot();
    platform::ui::Component* view = root.AddChild(std::move(made));
    view->SetName(kComponentName);
    view->SetVisible(false);
    // Below every window.
    view->SetSortingOrder(0);
    // On a root 1920 units wide the view becomes 828 wide at full height, and Center leaves 546 on
    // either side.
    if (root.width() > kDesignWidth) {
        view->SetSize(kDesignWidth, root.height());
    } else {
        view->MakeFullScreen();
    }
    view->AddRelation(&root, platform::ui::RelationType::Size);
    view->Center();
    m_View = platform::ui::ObjectRef<platform::ui::Component>(view);
    m_Gcover = platform::ui::ObjectRef<platform::ui::Image>(
        UIBind::Child<platform::ui::Image>(view, "cover"));
    m_Gdesc = platform::ui::ObjectRef<platform::ui::TextField>(
        UIBind::Child<platform::ui::TextField>(view, "desc"));
    m_BtmDesc = platform::ui::ObjectRef<platform::ui::TextField>(
        UIBind::Child<platform::ui::TextField>(view, "btmDesc"));
    m_GcoverGroup = platform::ui::ObjectRef<platform::ui::Group>(
        UIBind::Child<platform::ui::Group>(view, "n6"));
    if (auto* bg = UIBind::Child<platform::ui::Loader>(view, "bg")) {
        bg->SetURL(kBgPicture);
    }
    if (m_Gdesc) {
        m_Gdesc->SetText(m_Desc);
    }
}

void UIFirstPanel::UnInit() {
    m_GcoverGroup.Reset();
    m_Gcover.Reset();
    m_Gdesc.Reset();
    m_BtmDesc.Reset();
    if (platform::ui::Component* view = m_View.Get()) {
        view->Dispose();
    }
    m_View.Reset();
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    // m_LoadedPkg keeps its value here, so the next Init takes the reload path if the package is
    // still registered.
    if (toolkit != nullptr && m_LoadedPkg != nullptr) {
        if (platform::ui::Package* package = toolkit->GetPackages().GetPackage(kPackageName)) {
            package->UnloadAssets();
        }
    }
    m_InitSuc = false;
}

void UIFirstPanel::Show() {
    if (!m_InitSuc) {
        return;
    }
    if (m_View) {
        m_View->SetVisible(true);
    }
    if (m_GcoverGroup) {
        m_GcoverGroup->SetVisible(true);
    }
}

void UIFirstPanel::Hide() {
    if (m_InitSuc && m_View) {
        m_View->SetVisible(false);
    }
}

void UIFirstPanel::ShowCoverGroup(bool isShow) {
    if (m_InitSuc && m_GcoverGroup) {
        m_GcoverGroup->SetVisible(isShow);
    }
}

void UIFirstPanel::SetDesc(const std::string& desc) {
    m_Desc = desc;
    if (m_Gdesc) {
        m_Gdesc->SetText(desc);
    }
    if (m_InitSuc) {
        ZvLog::Info("cover screen: " + desc);
    }
}

// Restyles the fields of the view that stands now; a view built afterwards needs another call.
void UIFirstPanel::OnFontLoaded() {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (!m_View || toolkit == nullptr) {
        return;
    }
    const std::string font = toolkit->GetFonts().DefaultName();
    for (platform::ui::TextField* field : {m_Gdesc.Get(), m_BtmDesc.Get()}) {
        if (field != nullptr) {
            field->SetFont(font);
            field->ApplyFormat();
        }
    }
}

void UIFirstPanel::FrameLoop() {
    if (!m_InitSuc) {
        return;
    }
    // With frames of 0.016 s the first only gathers and the second, at 0.032, makes a step. The
    // whole 0.032 comes off the cycle, so time past the interval is not lost.
    s_deltaTime += platform::engine::Time::GetDeltaTime();
    if (s_deltaTime <= kFrameInterval) {
        return;
    }
    // The cycle's time runs off whether or not the bar is drawn.
    m_CoverTime -= s_deltaTime;
    RefreshCover();
    s_deltaTime = 0;
}

// While the group is hidden no width is set and no cycle starts, yet FrameLoop keeps lowering
// m_CoverTime, so the first step after it reappears may just end the old cycle.
void UIFirstPanel::RefreshCover() {
    if (!m_GcoverGroup || !m_GcoverGroup->visible()) {
        return;
    }
    if (m_CoverTotalTime > 0) {
        if (m_CoverTime > 0) {
            if (m_Gcover) {
                // With a length of 1.0 s and 0.25 s left the width is 0.75 * 650 = 487.5, so the
                // bar grows as the time runs down.
                m_Gcover->SetWidth((m_CoverTotalTime - m_CoverTime) / m_CoverTotalTime * kBarWidth);
            }
        } else {
            // The run-out cycle keeps its last width for this step.
            m_CoverTotalTime = 0;
        }
        return;
    }
    // A new cycle of 0.5 s up to just under 2 s; the bar is drawn from the next step on.
    const float length = 0.5f + static_cast<float>(ZvRandom::Random(10000)) * 1.5f / 10000.0f;
    m_CoverTime = length;
    m_CoverTotalTime = length;
}

}  // namespace game
