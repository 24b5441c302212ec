/*
 * Finds the widgets of the shared profile layout and gives derived windows setters that skip a
 * missing widget. A derived Init has to call this one before it uses the fields, which are null
 * until then. The setters only draw; the values come from the derived window.
 */
#include "ui/lobby/UIProfileBase.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"

namespace game {

void UIProfileBase::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    // Bound first, because the lookups below start from this sub-window.
    _playerSubWnd = UIBind::Child<Component>(m_View, "bg");
    _avator = UIBind::Child<Component>(_playerSubWnd, "head");
    _cup = UIBind::Child<TextField>(_playerSubWnd, "rankValue");
    _name = UIBind::Child<TextField>(_playerSubWnd, "playername");
    _server = UIBind::Child<TextField>(_playerSubWnd, "server");
    _tongName = UIBind::Child<TextField>(_playerSubWnd, "guildname");
    _tongLv = UIBind::Child<TextField>(_playerSubWnd, "guildlvl");
    _idValue = UIBind::Child<TextField>(_playerSubWnd, "IDValue");
    _winValue = UIBind::Child<TextField>(_playerSubWnd, "winValue");
    _loseValue = UIBind::Child<TextField>(_playerSubWnd, "lossValue");
    _rateValue = UIBind::Child<TextField>(_playerSubWnd, "rateValue");
    // The layout's "recordValue" holds the best cup count, not the wins and losses.
    _maxCup = UIBind::Child<TextField>(_playerSubWnd, "recordValue");
    _cardList = UIBind::Child<List>(_playerSubWnd, "mycards");
    _maxCooperate = UIBind::Child<TextField>(_playerSubWnd, "cooperateValue");
    _guildCtrl = UIBind::Ctrl(_playerSubWnd, "guild");
    if (auto* close = UIBind::Child<Button>(_playerSubWnd, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIProfileBase::SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

void UIProfileBase::SetGuildPage(int page) {
    if (_guildCtrl != nullptr) {
        _guildCtrl->SetSelectedIndex(page);
    }
}

// The list draws its items through itemRenderer, so a derived window must set that before it calls
// this.
void UIProfileBase::SetDeckItems(int count) {
    if (_cardList != nullptr) {
        _cardList->SetNumItems(count);
    }
}

}  // namespace game
