/*
 * Shows one newly obtained card at a time and lets a click move on to the next. The show request
 * brings the card's id; ShowNewCard starts a close lock, plays the transition and sounds, and
 * fills in the model and texts. FrameLoop runs the lock down and reveals the close hint at its
 * end. A later click pops another card from the pack opening window's queue and goes through
 * ShowNewCard again without a new OnShow, or hides the window when nothing is queued. Hiding
 * returns the model and releases the picture loads that OnShow counted.
 */
#include "ui/cards/UINewCardPanel.h"

#include <cmath>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardUpLevel.h"
#include "config/tables/NpcRepresent.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/DrawWindowCommon.h"
#include "ui/shared/WindowLinks.h"
#include "ui/widgets/UICardCom.h"
#include "world/EngineObj.h"

namespace game {

namespace {

using namespace DrawWindowCommon;

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

void SetURL(platform::ui::Loader* loader, const std::string& url) {
    if (loader != nullptr) {
        loader->SetURL(url);
    }
}

// Joins the label stored under "cardskill" plus the skill number, such as "cardskill3", with the
// description for this card; without a DataManager the label stands alone.
std::string SkillText(int32_t cardID, int32_t skill) {
    const DataManager* data = DataManager::Inst;
    return UICommonFun::GetUIStr("cardskill" + std::to_string(skill)) +
           (data != nullptr ? data->m_Card.GetCardSkillDesc(cardID, skill, 1, 0) : std::string());
}

// The pack opening show's queue of new cards; null while that window was never made.
NewCardQueue* ShowPanel() {
    UIWndManager* windows = UIManager::Windows();
    return windows != nullptr ? windows->GetPanel<NewCardQueue>(UI_WND::WT_BuyCardShowPanel)
                              : nullptr;
}

}  // namespace

UINewCardPanel::UINewCardPanel() : UIBasePanel(UI_WND::WT_NewCardPanel) {}

// A window destroyed while shown lets its model go without the pool, which may be gone by then.
UINewCardPanel::~UINewCardPanel() {
    if (_showObj != nullptr) {
        _showObj->UnInit();
    }
}

void UINewCardPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Loader>(m_View, "bigpic");
    _closeDesc = UIBind::Child<TextField>(m_View, "closedesc");
    _modelBox = UIBind::Child<Graph>(m_View, "hero");
    _attr1 = UIBind::Child<TextField>(m_View, "attcValue");
    _attr2 = UIBind::Child<TextField>(m_View, "typedesc");
    _attr3 = UIBind::Child<TextField>(m_View, "defValue");
    _attr4 = UIBind::Child<TextField>(m_View, "lifeValue");
    _attr5 = UIBind::Child<TextField>(m_View, "attcspeedValue");
    _name = UIBind::Child<TextField>(m_View, "name");
    _coBg1 = UIBind::Child<Loader>(m_View, "colorbg_career");
    _coBg2 = UIBind::Child<Loader>(m_View, "colorbg_loca");
    _occIcon = UIBind::Child<Loader>(m_View, "careericon");
    _occLa = UIBind::Child<TextField>(m_View, "classValue");
    _orientationLa = UIBind::Child<TextField>(m_View, "locationValue");
    _skillLa = UIBind::Child<TextField>(m_View, "skillDesc");
    _passLa1 = UIBind::Child<TextField>(m_View, "passiveSkill1");
    _passLa2 = UIBind::Child<TextField>(m_View, "passiveSkill2");
    _titleBg = UIBind::Child<Loader>(m_View, "toptitle");
    _newHero = UIBind::Trans(m_View, "newHero");
    if (auto* closeArea = UIBind::Child<Object>(m_View, "closeEvtbg")) {
        closeArea->onClick.Add([this] { OnCloseBtnClick(); });
    }
}

void UINewCardPanel::OnShow() {
    UIBasePanel::OnShow();
    // Counts the loads that succeed, so that OnHide can release exactly as many as this window
    // took.
    if (LoadPicture(_bg, kPictureRes, kPictureGrid)) {
        ++_pictureLoads;
    }
    ShowNewCard(m_ShowParam1);
}

void UINewCardPanel::OnHide() {
    UIBasePanel::OnHide();
    ReturnModel(_showObj);
    if (_modelBox != nullptr) {
        _modelBox->ClearHolder();
    }
    UICommonFun::PlayCardSound(_showCardID, false);
    for (; _pictureLoads > 0; --_pictureLoads) {
        ReleasePicture(kPictureRes);
    }
}

std::vector<std::string> UINewCardPanel::GetReportTexts() const {
    // Asked as the window shows, before it presents the card: read from the show request.
    const CardSetting* card = FindRow(&ConfigExport::GetCardSetting, m_ShowParam1);
    if (card == nullptr || ConfigManager::Inst == nullptr) {
        return {"card " + std::to_string(m_ShowParam1)};
    }
    return {ConfigManager::Inst->GetCardName(card, 0), "quality " + std::to_string(card->quality)};
}

// Stores the id before ShowModel and ShowAttr run, since both read _showCardID rather than take a
// parameter. The lock and the hidden close hint start afresh for each card, also for those that
// follow from the queue.
void UINewCardPanel::ShowNewCard(int32_t id) {
    _canCloseTime = kCloseLock;
    _showCardID = id;
    if (_closeDesc != nullptr) {
        _closeDesc->SetVisible(false);
    }
    if (_newHero != nullptr) {
        _newHero->Play();
    }
    ShowModel();
    ShowAttr();
    UICommonFun::PlaySound(kShowSound);
    UICommonFun::PlayCardSound(id, true);
}

void UINewCardPanel::ShowModel() {
    const NpcRepresent* look = UICommonFun::GetCardRepresent(_showCardID, 0);
    if (look == nullptr) {
        return;
    }
    // An object already held is reused for the next card, so moving through the queue does not
    // take another one.
    if (_showObj == nullptr) {
        _showObj = TakeModel();
    }
    // A look without a uipath falls back to the general path, and the last two arguments change
    // along with it.
    if (look->uipath.empty()) {
        _showObj->LoadUICharacter(look->path, kModelPos, kModelScale, kModelTurn, _modelBox, false,
                                  "show");
    } else {
        _showObj->LoadUICharacter(look->uipath, kModelPos, kModelScale, kModelTurn, _modelBox, true,
                                  "battle_idle");
    }
}

int32_t UINewCardPanel::LevelValue(int32_t base, int32_t rate) {
    // Widened so that a large product stays a number rather than overflowing.
    const auto product = static_cast<int64_t>(base) * rate;
    // With base 150 and rate 12345 the product is 1851750, which gives 185.175 and is floored to
    // 185. A base of 300000 at rate 10000 makes 3000000000, too large for 32 bits but held by the
    // widened product, and comes back as 300000.
    return static_cast<int32_t>(std::floor(static_cast<double>(product) / 10000.0));
}

void UINewCardPanel::ShowAttr() {
    const CardSetting* card = FindRow(&ConfigExport::GetCardSetting, _showCardID);
    const CardUpLevel* level = card != nullptr && ConfigManager::Inst != nullptr
                                   ? ConfigManager::Inst->GetCardUpLevel(card->quality, 1)
                                   : nullptr;
    // One check covers three cases: no card row, no ConfigManager and no level row. Past it, card
    // and ConfigManager::Inst are known to be set, which the unchecked uses below rely on.
    if (level == nullptr) {
        return;
    }
    SetText(_attr1, std::to_string(LevelValue(card->addattack, level->addattackrate)));
    SetText(_attr3, std::to_string(LevelValue(card->addshield, level->addshieldrate)));
    SetText(_attr4, std::to_string(LevelValue(card->addlife, level->addliferate)));
    SetText(_attr2, UICommonFun::GetUIStr(card->damagetype));
    const DataManager* data = DataManager::Inst;
    SetText(_attr5,
            UICommonFun::FormatStr(
                UICommonFun::GetUIStr("attackspeed"),
                data != nullptr ? data->m_Card.GetAttackInterval(_showCardID) : std::string()));
    const std::string colour = UICardCom::QualityUrl(UICardCom::COLOR_BG2, card->quality);
    SetURL(_coBg1, colour);
    SetURL(_coBg2, colour);
    SetURL(_occIcon, UICardCom::ClassIconUrl(card->occupation));
    SetText(_occLa, UICommonFun::GetUIStr("occupation" + std::to_string(card->occupation)));
    SetText(_orientationLa, ConfigManager::Inst->GetStr(LAN_TYPE::Card, card->orientation));
    SetText(_name, ConfigManager::Inst->GetCardName(card, 0));
    SetText(_skillLa, SkillText(_showCardID, 3));
    SetText(_passLa1, SkillText(_showCardID, 1));
    SetText(_passLa2, SkillText(_showCardID, 2));
    // TITLE_BG_URL has four entries indexed by quality - 1, so quality 2 takes the second,
    // "i_gj_jies_di2_3". The range test keeps a quality such as 0 or 5 from reading outside the
    // array; the URL then ends after the package name.
    const bool known = card->quality >= 1 && card->quality <= 4;
    SetURL(_titleBg, std::string("ui://common/") + (known ? TITLE_BG_URL[card->quality - 1] : ""));
}

void UINewCardPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    if (_canCloseTime > 0) {
        // With steps of 0.4 s the lock goes from 1.0 to 0.6, 0.2 and then below zero, where the
        // hint appears and the value is set to 0. At 0 the outer test fails, so the hint is
        // switched on once per card.
        _canCloseTime -= dt;
        if (_canCloseTime <= 0) {
            if (_closeDesc != nullptr) {
                _closeDesc->SetVisible(true);
            }
            _canCloseTime = 0;
        }
    }
}

void UINewCardPanel::OnCloseBtnClick() {
    // Clicks during the lock are dropped, not remembered for later.
    if (_canCloseTime > 0) {
        return;
    }
    // The next card is the player's close; a hide the framework asks for always hides.
    NewCardQueue* show = ShowPanel();
    // A popped card is shown in place: the window stays open, so the picture is not loaded a
    // second time.
    if (int32_t next = 0; show != nullptr && show->PopNewCard(next)) {
        ShowNewCard(next);
        return;
    }
    Hide();
}

}  // namespace game
