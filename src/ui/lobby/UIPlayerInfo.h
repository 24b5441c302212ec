#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/lobby/UIProfileBase.h"

namespace platform::ui {
class Image;
class Object;
}  // namespace platform::ui

namespace game {

// The player's own profile: head and frame, name, cups, server, display id, record, best cups
// and co-op round, the deck in use and the guild; the entry to renaming, the avatar editor, the
// settings and the gift code.
class UIPlayerInfo : public UIProfileBase {
public:
    UIPlayerInfo();

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;
    // The name, cups, server, display id, record and rate, read from the stores (the show's
    // event comes before the texts are drawn).
    std::vector<std::string> GetReportTexts() const override;

    void RefreshInfo();
    void RefreshTongInfo();
    void CardListOnRender(int index, platform::ui::Object* item);
    void OnEditNameBtnClick();
    void OnSettingsBtnClick();
    void OnCodeBtnClick();
    // A tap on the own avatar; the id is not used.
    void OnEditAvatorClick(uint32_t playerID);

    platform::ui::Image* _avatarNotice = nullptr;

private:
    void RefreshNotice();
};

}  // namespace game
