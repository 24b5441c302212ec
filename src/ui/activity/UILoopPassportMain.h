#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/PassportLadder.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Loader;
class Object;
class ProgressBar;
class TextField;
}  // namespace platform::ui

namespace game {

// The rotating event's passport of one period kind (passport types 2 to 5): a ladder of levels
// unlocked by passport experience, each with a normal reward and a special reward that needs the
// bought passport; today's experience progress from the event's battles; buying the passport and
// extra experience; single claims and the claim of everything open.
class UILoopPassportMain : public UIBasePanel {
public:
    static constexpr int32_t RULE_TIP_ID = 16;
    static constexpr int32_t kDayExpMax = 10;
    // Special presents drawn as one of three boxes, with their icon and name key.
    struct ShowBox {
        int32_t presentID;
        const char* icon;
        const char* nameKey;
    };
    static const std::vector<ShowBox> SHOW_BOX_IDS;

    // What hangs on the passport type.
    static constexpr int32_t TopTextureOf(int32_t type) { return type + 237; }
    static constexpr int32_t ExpRebateOf(int32_t type) { return type + 92; }
    static constexpr int32_t RedeemOf(int32_t type) { return type + 108; }
    static constexpr bool IsBossType(int32_t type) { return type == 3 || type == 5; }
    // The day bar's value for the type from today's event battles.
    static int32_t DayExpValue(int32_t type, int32_t pvpMatches, int32_t bossFights);
    // The box a special present is drawn as; null for other presents.
    static const ShowBox* FindShowBox(int32_t presentID);

    UILoopPassportMain();

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void UnInit() override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel(bool autoScroll);
    // The special reward's tap: a claim, the box preview or nothing (see the rule in the .cpp).
    void OnSpecialItemBtnClick(int32_t passportID);

    int32_t _showPassportGroup = 1;
    std::vector<int32_t> _showPassportIDs;
    PassportLadder _ladder;

    platform::ui::Loader* _topBg = nullptr;
    platform::ui::Component* _subTemp = nullptr;
    platform::ui::List* _subList = nullptr;
    platform::ui::ProgressBar* _bar = nullptr;
    platform::ui::ProgressBar* _dayExpBar = nullptr;
    platform::ui::Object* _myPts = nullptr;
    platform::ui::TextField* _myPtsValue = nullptr;
    platform::ui::Button* _addBtn = nullptr;
    platform::ui::Button* _buyBtn = nullptr;
    platform::ui::Button* _oneKeyBtn = nullptr;
    platform::ui::Object* _oneKeyRed = nullptr;

private:
    void RenderRow(int index, platform::ui::Object* obj);
    void OnOneKeyClick();
    void OnAddClick();

    // The header of the type shown; a new type's header replaces it at the next show.
    std::unique_ptr<ShownTexture> m_TopTexture;
};

}  // namespace game
