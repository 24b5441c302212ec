#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Vector3.h"

namespace platform::ui {
class Controller;
class Graph;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

class CardData;
class EngineObj;
class UIWndManager;
struct CardSetting;
struct CardUpLevel;
struct NpcRepresent;

// What the card windows reach alike: the stores and rows of a card, null-safe setters for the
// controls they bound, the three skill texts and the model preview taken from the handle pool.
// Null where the client has not built the piece.
namespace CardWindowCommon {

CardData* Cards();
const CardSetting* Card(int32_t cardID);
const CardUpLevel* UpLevel(int32_t quality, int32_t level);
// The player's level of the card; 0 without a record.
int32_t OwnedLevel(int32_t cardID);

void SetText(platform::ui::TextField* field, const std::string& text);
// Sets the URL and records it in the URL log when it names no item.
void SetUrl(platform::ui::Loader* loader, const std::string& url);
void SetVisible(platform::ui::Object* object, bool visible);
void SetPage(platform::ui::Controller* controller, int page);

// The skill texts of a card at a level: "cardskill3" + skill 3, "cardskill1" + skill 1 and
// "cardskill2" + skill 2.
void SetSkillTexts(int32_t cardID, int32_t level, platform::ui::TextField* skill3,
                   platform::ui::TextField* skill1, platform::ui::TextField* skill2);

// Loads the model into the graph, taking a handle from the pool when there is none: with the
// show animation uipath plays its UI show (or path its "show" when uipath is empty); without it
// the UI model (or the battle model) idles.
void ShowModel(std::unique_ptr<EngineObj>& handle, const NpcRepresent& look, const Vector3& pos,
               float scale, platform::ui::Graph* graph, bool isShowAni);
// Uninitialises the handle, gives it back to the pool and empties the graph.
void ReleaseModel(std::unique_ptr<EngineObj>& handle, platform::ui::Graph* graph);

}  // namespace CardWindowCommon

}  // namespace game
