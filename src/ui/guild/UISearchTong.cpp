/*
 * Turns the typed text into a guild id, asks the server for that guild and waits for the answer.
 * OnSearchBtnClick sends the request, and OnNotifyUI opens the info window and closes this one
 * when the answer leaves an id in m_FetchTong.
 */
#include "ui/guild/UISearchTong.h"

#include <charconv>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextInput.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"

namespace game {

using TongWindowFun::Data;

void UISearchTong::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _input = UIBind::Child<TextInput>(m_View, "input");
    if (auto* search = UIBind::Child<Button>(m_View, "searchBtn")) {
        search->onClick.Add([this] { OnSearchBtnClick(); });
    }
    TongWindowFun::BindBgHide(*this, "closeBtn");
}

void UISearchTong::OnShow() {
    UIBasePanel::OnShow();
    if (_input != nullptr) {
        _input->SetText("");
    }
    if (DataManager* data = Data()) {
        data->m_Tong.m_FetchTong.Reset();
    }
}

void UISearchTong::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt != EVENT_TYPE_N_RespondFetchTongInfo) {
        return;
    }
    const DataManager* data = Data();
    // An id of 0 stands for no guild, whether the data is missing or nothing was fetched. The
    // window then stays open for another try.
    const uint32_t tongID = data != nullptr ? data->m_Tong.m_FetchTong.tongID : 0;
    if (tongID != 0) {
        TongWindowFun::Open(UI_WND::WT_TongInfo, static_cast<int32_t>(tongID));
        Hide();
    }
}

std::optional<uint32_t> UISearchTong::ReadTongID(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) {
        return std::nullopt;
    }
    // A non-blank character exists here, so the second search cannot fail. For " 42 " begin is 1
    // and the last is 2, giving a length of 2.
    text = text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
    uint32_t id = 0;
    // from_chars accepts no sign for an unsigned type and reports overflow, so "-1", "+1" and
    // "4294967296" are refused. "12a" parses as 12 but stops before the end, which the second test
    // catches.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

void UISearchTong::OnSearchBtnClick() {
    // A missing input reads as empty text and so ends in the same error as a bad id.
    const std::optional<uint32_t> id = ReadTongID(_input != nullptr ? _input->text() : "");
    if (!id) {
        UICommonFun::ShowError(kBadIDError);
        return;
    }
    if (DataManager* data = Data()) {
        data->m_Tong.RequestSearchTong(*id);
    }
}

std::vector<std::string> UISearchTong::GetReportTexts() const {
    return {UICommonFun::GetUIStr("SearchTongTitle")};
}

}  // namespace game
