#pragma once
#include <cstdint>
#include <string>

#include "data/ChatData.h"

namespace platform::ui {
class Component;
class List;
}  // namespace platform::ui

namespace game {

// Filling one row of a chat list: which side the line stands on, its text or emoji bubble and
// its sender's name and avatar. The battle chat and the chat window draw their lines alike.
namespace ChatRow {

// Item heights: the text's height plus this, or a fixed height for an emoji.
inline constexpr float kMsgExtraHeight = 112.0f;
inline constexpr float kEmojiHeight = 172.0f;
// Where a line's text and its bubble stand: another player's from the left, the player's own
// from the right edge minus the text's width.
inline constexpr float kOtherMsgX = 171.0f;
inline constexpr float kOtherMsgBgX = 149.0f;
inline constexpr float kOwnMsgRight = 585.0f;
inline constexpr float kOwnMsgBgRight = 566.0f;
inline constexpr float kMsgY = 67.0f;
inline constexpr float kMsgBgY = 53.0f;
// A longer line wraps at this width.
inline constexpr float kMsgMaxWidth = 400.0f;
// Pages of the row's "side" controller.
inline constexpr int kOwnSide = 0;
inline constexpr int kOtherSide = 1;

// The "side" page and the name's alignment: another player's line on the left.
void SetSide(platform::ui::Component* item, bool left);
// A text line ("type" page 0, placed by its measured width) or an emoji ("type" page 1), with
// the row's height.
void SetMessage(platform::ui::Component* item, const std::string& text, bool left);
// The sender's name and avatar from the name cache; an uncached sender is asked for and the
// row keeps what it showed until the answer redraws it.
void SetSender(platform::ui::Component* item, uint32_t playerID);

// The message list gets a row per line held (none without lines), and the names its rows
// asked for are requested.
void ShowLines(platform::ui::List* list, const ChatMessageList* lines);
// Whether the message list stands at its end; one without a scroll pane always does.
bool IsAtEnd(const platform::ui::List* list);
// Scrolls the message list to its end at once.
void ScrollToEnd(platform::ui::List* list);

}  // namespace ChatRow

}  // namespace game
