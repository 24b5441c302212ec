/*
 * Turns battle events into short animated labels over units. OnNotifyUI reads the event's
 * arguments from the shared EventManager and picks the text, colour, size and animation, which the
 * Show methods pass on to ShowLabel. ShowLabel takes a component from GetDamageSub, styles it,
 * places it once and plays it; the end of the animation brings it back through CacheDamageSub. The
 * deque holds idle labels only, so whoever takes a label must return it exactly once, or two texts
 * would share one component.
 */
#include "ui/battle/UISceneNotify.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/ZvLog.h"
#include "core/ZvMath.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "ui/battle/OverlayItem.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "world/Character.h"
#include "world/Npc.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

constexpr const char* kPackage = "common";
constexpr const char* kLabelItem = "SceneNotifySub";

// Packs the colour as 0xRRGGBB and drops alpha. Rounding matters because a channel is a fraction
// of 255: 0xbc is 188/255, and if the product came out as 187.99, truncation would give 187.
uint32_t Rgb(const std::string& color) {
    const platform::engine::Color c = UICommonFun::FormatColor(color);
    const auto channel = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
    return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

}  // namespace

UISceneNotify::UISceneNotify() : UIBasePanel(UI_WND::WT_SceneNotify) {}

platform::ui::Component* UISceneNotify::GetDamageSub() {
    using namespace platform::ui;
    // Labels leave at the front and return at the back, so the one idle longest is reused first.
    // The pool has no upper limit: it grows to the largest number of labels that were in flight
    // together.
    if (!_damageSubCacheList.empty()) {
        Component* com = _damageSubCacheList.front();
        _damageSubCacheList.pop_front();
        com->SetVisible(true);
        return com;
    }
    Component* made = AddOverlayItem(m_View, kPackage, kLabelItem);
    if (made != nullptr) {
        // Counts successful creations only, since ShowLabel subtracts the idle labels from this
        // number to log how many are in flight.
        ++m_Made;
    }
    return made;
}

// Null is accepted because the animation callback in ShowLabel may find its label gone. The label
// is hidden, not destroyed, and keeps its old text until ShowLabel styles it again.
void UISceneNotify::CacheDamageSub(platform::ui::Component* com) {
    if (com != nullptr) {
        com->SetVisible(false);
        _damageSubCacheList.push_back(com);
    }
}

bool UISceneNotify::SetBeginPos(platform::ui::Component* com, uint32_t destID) {
    const World* world = World::Current();
    const Character* character = world != nullptr ? world->GetCharacter(destID) : nullptr;
    if (character == nullptr || com == nullptr) {
        return false;
    }
    // The anchor is the unit's head: its height is added to its z before the projection to the
    // screen. It is taken once per label, so the label does not follow a unit that walks on.
    const platform::engine::Vec3 point = UICommonFun::GameToScreenPoint(
        static_cast<float>(character->m_X), static_cast<float>(character->m_Y),
        static_cast<float>(character->m_Z + character->m_Height), false);
    const float viewX = m_View != nullptr ? m_View->x() : 0.0f;
    const float viewY = m_View != nullptr ? m_View->y() : 0.0f;
    // Centres the label on the head point and puts its bottom edge kBelowHead under it, then
    // subtracts the view's own offset to get view coordinates. With the head at (400, 200), a
    // label of 100 by 40 and the view at (0, 0), the label goes to (350, 190) and its bottom edge
    // lies at 230.
    com->SetXY(point.x - com->width() * 0.5f - viewX, point.y + kBelowHead - com->height() - viewY);
    return true;
}

void UISceneNotify::ShowLabel(uint32_t characterID, const std::string& text,
                              const std::string& color, float fontSize, const char* animation) {
    platform::ui::Component* com = GetDamageSub();
    if (com == nullptr) {
        return;
    }
    // The text and font size go in before SetBeginPos reads the width and height, so a label that
    // resizes with its text is centred by its new size.
    if (auto* content = UIBind::Child<platform::ui::TextField>(com, "content")) {
        content->SetFontSize(fontSize);
        content->SetColor(Rgb(color));
        content->SetText(text);
    }
    platform::ui::Transition* transition = UIBind::Trans(com, animation);
    // A label whose unit has gone, or that cannot play, is idle again at once.
    if (!SetBeginPos(com, characterID) || transition == nullptr) {
        CacheDamageSub(com);
        return;
    }
    // The callback keeps a weak reference instead of the raw pointer, since the component may be
    // destroyed before its animation ends; CacheDamageSub then ignores the null.
    const platform::ui::ObjectRef<platform::ui::Component> label =
        com->Weak().Cast<platform::ui::Component>();
    transition->Play([this, label] { CacheDamageSub(label.Get()); });
    ZvLog::Debug("combat text: \"" + text + "\" over unit " + std::to_string(characterID) + " (" +
                 std::to_string(m_Made - static_cast<int>(_damageSubCacheList.size())) +
                 " in flight)");
}

void UISceneNotify::ShowNormalDamage(int32_t skillID, uint32_t srcID, uint32_t destID,
                                     int32_t damage) {
    (void)skillID;
    (void)srcID;
    ShowLabel(destID, "-" + UICommonFun::FormatNum(damage), "#FFFFFF", 20.0f, "normal");
}

void UISceneNotify::ShowCritDamage(int32_t skillID, uint32_t srcID, uint32_t destID, int32_t damage,
                                   const std::string& labelColor) {
    (void)skillID;
    (void)srcID;
    ShowLabel(destID, "-" + UICommonFun::FormatNum(damage), labelColor, 24.0f, "crit");
}

void UISceneNotify::ShowAddLifeMana(uint32_t characterID, int32_t value,
                                    const std::string& labelColor, int32_t lifeType) {
    // A gain gets a plus and the FormatNum form. Any other value goes through to_string, which
    // brings its own minus: -15 with lifeType 0 reads "-15". With lifeType 1 the plus is written
    // whatever the value.
    const std::string text =
        lifeType == 1 || value > 0 ? "+" + UICommonFun::FormatNum(value) : std::to_string(value);
    ShowLabel(characterID, text, labelColor, 24.0f, "lifemana");
}

void UISceneNotify::ShowFontAni(uint32_t characterID, const std::string& text,
                                const std::string& labelColor, int32_t fontSize) {
    ShowLabel(characterID, text, labelColor, static_cast<float>(fontSize), "font");
}

// An NPC is on the player's side only if the player employs it, and an NPC that is not found
// counts as an enemy. Other units are judged by the client player's own enemy test. Without a
// client player no side can be told, hence the neutral colour.
std::string UISceneNotify::GetFontColor(uint32_t characterID) {
    const World* world = World::Current();
    const Player* client = world != nullptr ? world->GetClientPlayer() : nullptr;
    if (client == nullptr) {
        return kNoSceneColor;
    }
    if (ZvMath::IS_NPC(characterID)) {
        const Npc* npc = world->GetNpc(characterID);
        return npc != nullptr && npc->m_Employer == client->m_ID ? kOwnColor : kEnemyColor;
    }
    return client->GetTargetIsEnemy(characterID) ? kEnemyColor : kOwnColor;
}

void UISceneNotify::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    const EventManager& bus = EventManager::Inst();
    const auto id = [](int32_t arg) { return static_cast<uint32_t>(arg); };
    // Shared by the events that show one fixed word over one unit, coloured by that unit's own
    // side.
    const auto word = [&](int32_t unit, const char* key) {
        ShowFontAni(id(unit), UICommonFun::GetUIStr(key), GetFontColor(id(unit)), 24);
    };
    switch (evt) {
        case EVENT_TYPE_N_OnSkillResult:
            // A result below 1 shows nothing. A non-zero fifth argument selects the critical
            // style.
            if (bus.m_Arg4 >= 1) {
                if (bus.m_Arg5 != 0) {
                    ShowCritDamage(bus.m_Arg3, id(bus.m_Arg1), id(bus.m_Arg2), bus.m_Arg4,
                                   kCritColor);
                } else {
                    ShowNormalDamage(bus.m_Arg3, id(bus.m_Arg1), id(bus.m_Arg2), bus.m_Arg4);
                }
            }
            break;
        // The label stands over the unit in the first argument but takes its colour from the side
        // of the unit in the second. The amount is appended to the word.
        case EVENT_TYPE_N_OnReboundDamage:
            ShowFontAni(id(bus.m_Arg1),
                        UICommonFun::GetUIStr("skill_rebound") + std::to_string(bus.m_Arg3),
                        GetFontColor(id(bus.m_Arg2)), 18);
            break;
        case EVENT_TYPE_N_OnCharacterDeath: {
            const World* world = World::Current();
            const Npc* killer = world != nullptr ? world->GetNpc(id(bus.m_Arg1)) : nullptr;
            const Npc* dead = world != nullptr ? world->GetNpc(id(bus.m_Arg2)) : nullptr;
            // The word appears over the killer, not the dead unit, and only if both are NPCs with
            // a card id. Equal ids, a unit that caused its own death, show nothing.
            if (bus.m_Arg1 != bus.m_Arg2 && killer != nullptr && dead != nullptr &&
                killer->m_CardID != 0 && dead->m_CardID != 0) {
                word(bus.m_Arg1, "skill_death");
            }
            break;
        }
        case EVENT_TYPE_N_OnDodge:
            word(bus.m_Arg1, "skill_dodge");
            break;
        case EVENT_TYPE_N_OnImmunity:
            word(bus.m_Arg1, "skill_immunity");
            break;
        case EVENT_TYPE_N_OnPlayerAddLife:
            // Here the first argument is the amount and the second the unit, the reverse of the
            // word events above.
            if (bus.m_Arg1 >= 1) {
                ShowAddLifeMana(id(bus.m_Arg2), bus.m_Arg1, kLifeColor, bus.m_Arg3);
            }
            break;
        case EVENT_TYPE_N_OnAbsorbDamage:
            word(bus.m_Arg1, "skill_absorb");
            break;
        case EVENT_TYPE_N_OnPlayerAddMana:
            // Only zero is skipped, so a loss of mana shows too: -3 reads "-3".
            if (bus.m_Arg1 != 0) {
                ShowAddLifeMana(id(bus.m_Arg2), bus.m_Arg1, kManaColor, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace game
