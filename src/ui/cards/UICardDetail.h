#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "ui/core/UIBasePanel.h"
#include "ui/shared/WindowLinks.h"

namespace platform::ui {
class Button;
class Controller;
class Graph;
class List;
class Loader;
class Object;
class RichText;
class TextField;
}  // namespace platform::ui

namespace game {

class EngineObj;

// One card in full: art, class, position, skills, level and copies, attributes at the owned
// level, the skills later levels unlock and its model. With the operation buttons it also levels
// the card up, sends it into the deck in use and opens its skins; the model gives way to the
// level-up result window while that one shows.
class UICardDetail : public UIBasePanel, public UseButtonTarget {
public:
    static constexpr Vector3 kModelPosition{414.0f, -365.0f, 300.0f};
    static constexpr float kModelScale = 180.0f;
    static constexpr float kModelTurn = 180.0f;
    // The width of a full copies bar.
    static constexpr int32_t kLvBarWidth = 180;
    static constexpr int32_t kLevelUpSound = 96;
    static constexpr const char* kLockedSkillIcon = "ui://card/i_yx_jydhui";
    static constexpr uint32_t kColorWhite = 0xFFFFFF;
    static constexpr uint32_t kColorGreen = 0x00FF00;
    // The header backgrounds by quality 1 to 4.
    static constexpr std::array<const char*, 4> COLOR_BG = {"i_fwzs_lrd", "i_fwzs_fsd",
                                                            "i_fwzs_ssd", "i_fwzs_ckd"};

    UICardDetail();
    ~UICardDetail() override;

    void Init() override;
    void Hide() override;
    void OnHide() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;
    // The card's name, "level N" and the copies toward the next level (or "maxLv").
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel();
    void RefreshBase();
    // The empty look of a card without a row, so a reused window never shows the card before.
    void ClearBase();
    void RefreshAttrBox();
    void RefreshUpLvBox();
    void OnPreviewListRender(int index, platform::ui::Object* row);
    void RefreshModel(bool isShowAni);
    void ClearModel();
    // Has the collection window place the card into the deck in use, then closes; nothing
    // while "use" is not offered.
    void OnUseBtnClick() override;
    void OnUpBtnClick();
    void OnSkinBtnClick();

    int32_t _cardID = 0;
    int32_t _showOperateBtn = 0;
    int32_t _skinID = 0;
    int32_t _tempCardLevel = 1;
    int32_t _tempCardQuality = 1;
    std::vector<int32_t> _previewIDs;
    std::unique_ptr<EngineObj> _showObj;

    platform::ui::Loader* _colorbg1 = nullptr;
    platform::ui::Loader* _colorbg2 = nullptr;
    platform::ui::Loader* _topBg = nullptr;
    platform::ui::Button* _tab1 = nullptr;
    platform::ui::Button* _tab2 = nullptr;
    platform::ui::Object* _tab2Red = nullptr;
    platform::ui::TextField* _classValue = nullptr;
    platform::ui::Loader* _classIcon = nullptr;
    platform::ui::TextField* _orientationValue = nullptr;
    platform::ui::TextField* _heroName = nullptr;
    platform::ui::TextField* _skillDesc = nullptr;
    platform::ui::TextField* _passiveDesc1 = nullptr;
    platform::ui::TextField* _passiveDesc2 = nullptr;
    platform::ui::Component* _cardTemp = nullptr;
    platform::ui::TextField* _attack = nullptr;
    platform::ui::TextField* _attackType = nullptr;
    platform::ui::TextField* _armor = nullptr;
    platform::ui::TextField* _life = nullptr;
    platform::ui::TextField* _attackSpeed = nullptr;
    platform::ui::Button* _useBtn = nullptr;
    platform::ui::Object* _lvGroup = nullptr;
    platform::ui::Loader* _lvBar = nullptr;
    platform::ui::Loader* _lvIcon = nullptr;
    platform::ui::TextField* _lvValue = nullptr;
    platform::ui::TextField* _curLv = nullptr;
    platform::ui::List* _previewList = nullptr;
    platform::ui::Button* _upBtn = nullptr;
    platform::ui::RichText* _upCost = nullptr;
    platform::ui::Object* _skinRed = nullptr;
    platform::ui::TextField* _seasonEndTime = nullptr;
    platform::ui::Graph* _modelBox = nullptr;
    platform::ui::Controller* _previewCtrl = nullptr;
    platform::ui::Controller* _canOperateCtrl = nullptr;
    platform::ui::Controller* _stCardCtrl = nullptr;
    platform::ui::Controller* _useBtnCtrl = nullptr;
};

}  // namespace game
