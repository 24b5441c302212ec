/*
 * Turns the client's stores, world objects and shown windows into one text, then hashes it, so
 * that tests can compare two states. DigestState runs the parts in a fixed order over one shared
 * stream: Stores, then Objects, then the window list, with a single line in place of a null part.
 * Within them Line frames each row and picks the notation of a value from its type at compile
 * time. The text depends on the order of these statements and on the iteration order of the
 * containers, so moving a field changes each digest that holds it.
 */
#include "tests/support/StateDigest.h"

#include <sstream>
#include <type_traits>

#include "data/DataManager.h"
#include "ui/core/UIWndManager.h"
#include "world/Doodad.h"
#include "world/Npc.h"
#include "world/Player.h"
#include "world/Scene.h"
#include "world/World.h"

namespace zvtest {

namespace {

// One line of "name=value" fields; containers are written whole, element by element.
class Line {
public:
    // The name goes out at construction and the line break at destruction. A temporary Line
    // therefore ends its row at the semicolon, while a named one stays open until its block
    // closes. That is why the named ones below sit in blocks of their own: a second Line begun
    // earlier would write into the middle of the first.
    Line(std::ostringstream& out, const char* name) : m_Out(out) { m_Out << name << ':'; }
    ~Line() { m_Out << '\n'; }

    // Returns the Line itself, so fields chain as a row of calls; a temporary lives until the
    // whole chain has been written.
    template <class T>
    Line& operator()(const char* name, const T& value) {
        m_Out << ' ' << name << '=';
        Put(value);
        return *this;
    }

private:
    template <class T>
    void Put(const T& v) {
        // Strings are tested first because they can be iterated too: in the container branch their
        // characters would come out as a list of numbers. The quotes keep an empty string visible
        // as "".
        if constexpr (std::is_same_v<T, std::string>) {
            m_Out << '"' << v << '"';
        } else if constexpr (std::is_same_v<T, bool>) {
            m_Out << (v ? 1 : 0);
        } else if constexpr (std::is_enum_v<T>) {
            // A scoped enum has no stream operator and does not count as arithmetic, so it needs
            // this cast to be written as its number.
            m_Out << static_cast<int64_t>(v);
        } else if constexpr (std::is_arithmetic_v<T>) {
            // The unary plus promotes narrow integers to int. A uint8_t of 65 is written as 65,
            // where the stream would otherwise print the letter A. Floating values get the
            // stream's default six significant digits.
            m_Out << +v;
        } else {
            // A container: its elements (or keys and values) in order.
            m_Out << '[';
            // Puts commas between elements only: three numbers give [1,2,3], and an empty
            // container gives [].
            bool first = true;
            for (const auto& e : v) {
                m_Out << (first ? "" : ",");
                first = false;
                PutElement(e);
            }
            m_Out << ']';
        }
    }
    // Chosen over the general overload for map entries. The value goes back through PutElement and
    // not Put, so 3 mapped to 5 reads 3:5, while a record or an inner container under key 7 reads
    // 7:*.
    template <class K, class V>
    void PutElement(const std::pair<K, V>& e) {
        Put(e.first);
        m_Out << ':';
        PutElement(e.second);
    }
    template <class T>
    void PutElement(const T& e) {
        // Put accepts only scalars, strings and things it can loop over, so a struct passed to it
        // would not compile. What fails this test becomes a star, and a change inside it leaves
        // the text as it was. Code that needs such contents has to flatten them into numbers
        // first, as Stores does.
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                      std::is_same_v<T, std::string>) {
            Put(e);
        } else {
            // A record of its own: only its presence is summed up here.
            m_Out << '*';
        }
    }

    // Held by reference: the stream has to outlive the Line, whose destructor still writes to it.
    std::ostringstream& m_Out;
};

// Expands to a bracketed argument pair, which becomes a call on the Line before it. With m_Money
// at 100 it adds " m_Money=100". The label is the member's own name, so renaming a member changes
// the text.
#define ZV_F(obj, field) (#field, (obj).field)

void Stores(std::ostringstream& out, const game::DataManager& d) {
    const auto& p = d.m_Player;
    Line(out, "custom") ZV_F(p.m_CustomData, m_BitValue) ZV_F(p.m_CustomData, m_Uint8s)
        ZV_F(p.m_CustomData, m_Uint16s) ZV_F(p.m_CustomData, m_Uint32s);
    Line(out, "player") ZV_F(p, m_IsFirstLogin) ZV_F(p, m_Money) ZV_F(p, m_Gold) ZV_F(p, m_Stamina)
        ZV_F(p, m_AddMaxStamina) ZV_F(p, m_CurrentExp) ZV_F(p, m_TotalWinCount)
            ZV_F(p, m_TotalLoseCount) ZV_F(p, m_HistoryCupCount) ZV_F(p, m_HistoryRoundCount)
                ZV_F(p, m_SuccessiveWinCount) ZV_F(p, m_SuccessiveLoseCount)
                    ZV_F(p, m_FinishGuideCount) ZV_F(p, m_LoadMapCup) ZV_F(p, m_LoginIsNewRole)
                        ZV_F(p, m_HeadBoxs)("awards", p.m_AwardsInfos.size())(
                            "notices", p.m_RoleNotifyDataList.size());
    {
        Line awards(out, "player awards");
        for (const auto& a : p.m_AwardsInfos) {
            // Packs one record into a short list, for example drop=[1,20,3] for type 1, parameter
            // 20 and count 3. The braces reject narrowing at compile time, so a field that
            // outgrows int32_t needs a wider list. The entry is dereferenced without a check, so
            // the list must hold no null.
            awards("drop", std::vector<int32_t>{a->DropType, a->DropParam, a->DropCount});
        }
    }

    const auto& c = d.m_Card;
    {
        Line cards(out, "cards");
        for (const auto& [id, info] : c.m_CardList) {
            cards("card",
                  std::vector<int32_t>{id, info.m_Level, info.m_UseSkinID, info.m_HaveCount});
        }
        for (const auto& group : c.m_BattleCardGroups) {
            // One field per group, in group order; a group without cards still shows as deck=[],
            // which keeps the positions of the later ones readable.
            cards("deck", group.m_CardIDs);
        }
        for (const auto& [id, pet] : c.m_PetInfos) {
            cards("pet", std::vector<int32_t>{id, pet.m_Count});
        }
        for (const auto& [id, machine] : c.m_MachineInfos) {
            cards("machine", std::vector<int32_t>{id, machine.m_Count});
        }
        for (const auto& [id, skin] : c.m_CardSkinInfos) {
            cards("skin", std::vector<int32_t>{id, skin.m_Count});
        }
        cards ZV_F(c, m_UseBattleCardGroup) ZV_F(c, m_UsePetID) ZV_F(c, m_UseMachineID)(
            "pets", c.m_PetInfos.size())("machines", c.m_MachineInfos.size())(
            "skins", c.m_CardSkinInfos.size())ZV_F(c, m_CardSkinNoticeIDs);
    }

    const auto& b = d.m_Battle;
    // Battle cards are structs and would each shrink to a star, so both sides are flattened to
    // three numbers a card. Cards (5,100,1) and (7,200,2) give [5,100,1,7,200,2]; the order of the
    // cards counts too.
    std::vector<int64_t> own;
    for (const auto& card : b.m_BattleCards) {
        own.insert(own.end(), {card.m_CardID, card.m_NpcID, card.m_StarLevel});
    }
    std::vector<int64_t> theirs;
    for (const auto& card : b.m_DestBattleCards) {
        theirs.insert(theirs.end(), {card.m_CardID, card.m_NpcID, card.m_StarLevel});
    }
    Line(out, "battle") ZV_F(b, m_BattleState) ZV_F(b, m_RoundIndex) ZV_F(b, m_BattleMoney)
        ZV_F(b, m_BattleCardCount) ZV_F(b, m_RefreshCount) ZV_F(b, m_IsBottom) ZV_F(b, m_MatchType)
            ZV_F(b, m_DummyID) ZV_F(b, m_BeginFrame) ZV_F(b, m_SelfTowerLife) ZV_F(
                b, m_SelfTowerMaxLife) ZV_F(b, m_DestTowerLife) ZV_F(b, m_DestTowerMaxLife)
                ZV_F(b, m_SelfTowerNpcID) ZV_F(b, m_DestTowerNpcID) ZV_F(b, m_DestPlayerID)
                    ZV_F(b, m_CooperateRandomSeed) ZV_F(b, m_SceneBuffID1) ZV_F(b, m_SceneBuffID2)
                        ZV_F(b, m_ReadyFrame)("own cards", own)("their cards", theirs)ZV_F(
                            b, m_SelfGroupIDs) ZV_F(b, m_SelfGroupBuffLvs) ZV_F(b, m_DestGroupIDs)
                            ZV_F(b, m_WaitDestTime) ZV_F(b, m_FinishIsCooperate)
                                ZV_F(b, m_FinishType) ZV_F(b, m_FinishRoundCount)
                                    ZV_F(b, m_WinPlayerID) ZV_F(b, m_WinCup) ZV_F(b, m_WinAddCup)
                                        ZV_F(b, m_LosePlayerID) ZV_F(b, m_LoseCup)
                                            ZV_F(b, m_LoseAddCup) ZV_F(b, m_CooperateBattleIDs);

    const auto& prize = d.m_Prize;
    {
        Line mails(out, "mail");
        mails ZV_F(prize, m_HaveNewMsg) ZV_F(prize, m_LoginNotice);
        for (const auto& mail : prize.m_PrizeArray) {
            // Adds three fields per mail to the same row; only their sequence ties a title and a
            // claimed flag to the id before them.
            mails("mail", mail->m_PrizeID)("title", mail->m_Title)("claimed", mail->m_IsGetPresent);
        }
    }

    const auto& q = d.m_Quest;
    {
        Line quests(out, "quests");
        for (const auto& [id, info] : q.m_QuestInfos) {
            quests("quest", std::vector<int32_t>{id, info.m_IsFinish, info.m_AchieveCount});
        }
        for (const auto& [group, info] : q.m_MainQuests) {
            quests("main", std::vector<int32_t>{group, info.m_CurIndex, info.m_AchieveCount});
        }
        quests ZV_F(q, m_DayQuestIDs) ZV_F(q, m_MainLineQuestID) ZV_F(q, m_CurActivityQuestIndex)
            ZV_F(q, m_UnlockSpecialActivityQuest)
                ZV_F(q, m_ChallegeQuestExp)("activity quests", q.m_ActivityQuests.size());
    }

    const auto& s = d.m_Shop;
    {
        Line shop(out, "shop");
        shop ZV_F(s, m_ShopDayResetCounts)("bought", s.m_BuyCardList.size());
        // Walks both levels by hand, since an inner container would be written as a star. Shop 2,
        // slot 0, goods 501 bought once gives box=[2,0,501,1]; a shop without boxes leaves no
        // trace.
        for (const auto& [shopID, boxes] : s.m_ShopBoxInfos) {
            for (const auto& [slot, box] : boxes) {
                shop("box", std::vector<int32_t>{shopID, slot, box.goodsID, box.buyCount});
            }
        }
    }

    const auto& t = d.m_Tong;
    {
        Line tong(out, "guild");
        tong ZV_F(t, m_TongID) ZV_F(t, m_Master) ZV_F(t, m_Rank) ZV_F(t, m_Level) ZV_F(
            t, m_LevelExp) ZV_F(t, m_MemberCount) ZV_F(t, m_ApproveType) ZV_F(t, m_TotalCup)
            ZV_F(t, m_Announcement) ZV_F(t, m_TongBattleState) ZV_F(t, m_TBRank)
                ZV_F(t, m_TBTotalCup) ZV_F(t, m_TongRoomUpdateCount)(
                    "red packet", std::vector<int64_t>{
                                      t.m_RedPacketInfo.redPacketID, t.m_RedPacketInfo.sendPlayerID,
                                      t.m_RedPacketInfo.minGold,
                                      t.m_RedPacketInfo.maxGold})("rooms", t.m_TongRoomList.size());
        for (const auto& member : t.m_Rosters) {
            tong("member",
                 std::vector<int64_t>{member->id, member->groupID, member->donate, member->cup});
        }
    }

    const auto& f = d.m_Friend;
    // Flattened like the battle cards, two numbers a friend: role id, then cup.
    std::vector<int64_t> friends;
    for (const auto& info : f.m_FriendInfos) {
        friends.insert(friends.end(), {info->m_RoleID, info->m_Cup});
    }
    Line(out, "friends")("friends", friends) ZV_F(f, m_BlackPlayerIDList) ZV_F(f, m_BeApplyDatas)
        ZV_F(f, m_ApplyDatas) ZV_F(f, m_DayReceiveGiftCount) ZV_F(f, m_HaveNewApply)
            ZV_F(f, m_HaveNewFriend);

    const auto& a = d.m_Activity;
    Line(out, "activity") ZV_F(a, m_ServerRuneCardGroupID) ZV_F(a, m_RuneCardGroupID)
        ZV_F(a, m_DayRuneFinishRound) ZV_F(a, m_RuneDayBattleCount) ZV_F(a, m_RuneDayRefreshCount)
            ZV_F(a, m_ArenaRandomSeed) ZV_F(a, m_ArenaWinCount) ZV_F(a, m_ArenaLoseCount)
                ZV_F(a, m_ChickenRoomState) ZV_F(a, m_ChickenRoomNextStateLeftFrame)
                    ZV_F(a, m_NextChickenMatchTime) ZV_F(a, m_ChickenWinCount)
                        ZV_F(a, m_SurviveRoleCount) ZV_F(a, m_ChickenJoinRoleIDs)(
                            "chicken roles", a.m_ChickenRoleInfos.size()) ZV_F(a, m_LoopBattleCup)
                            ZV_F(a, m_DayLoopBattleCount);

    const auto& chat = d.m_Chat;
    {
        Line chats(out, "chat");
        for (const auto& [channel, lines] : chat.m_AllChatDatas) {
            // Only the number of lines per channel enters the text, so different chat of equal
            // length looks the same. The cast is needed because braces refuse an unsigned size in
            // a list of int64_t.
            chats("channel", std::vector<int64_t>{channel, static_cast<int64_t>(lines.size())});
        }
        chats ZV_F(chat, m_AllMsgCounts)("one to one", chat.m_SingleChatDatas.size())
            ZV_F(chat, m_IsShowSceneChatNotice);
    }

    {
        Line compete(out, "competitions");
        for (const auto& [type, team] : d.m_CompeteData.m_CompeteDataList) {
            compete("team", std::vector<int64_t>{type, team.uTeamID, team.uEndTime, team.uTeamValue,
                                                 team.nRank});
        }
    }

    const auto& r = d.m_Rank;
    Line(out, "ranks")("lists", r.m_RankInfos.size())(
        "remote lists", r.m_RemoteRankInfos.size())ZV_F(r, m_TopRoleID1) ZV_F(r, m_TopCup1);

    const auto& rb = d.m_Rebate;
    {
        Line rebate(out, "rewards");
        rebate ZV_F(rb, m_SelectCardIDs) ZV_F(rb, m_RedeemCounts) ZV_F(rb, m_RebateCounts)
            ZV_F(rb, m_AchieveCounts) ZV_F(rb, m_DayLimitCounts) ZV_F(rb, m_TriggerEndTimes)
                ZV_F(rb, m_MonthlyCardEndTime) ZV_F(rb, m_DailyBenefitCount)
                    ZV_F(rb, m_BattleFinishState)
                        ZV_F(rb, m_LoseCup)("passes", rb.m_PassportInfos.size())(
                            "invited", rb.m_InviteRoleInfos.size());
        // Repeats the pass count written above with the contents: one field per pass, led by its
        // id.
        for (const auto& [id, pass] : rb.m_PassportInfos) {
            rebate("pass", std::vector<int64_t>{id, pass.group, pass.isBuy, pass.exp, pass.endTime,
                                                pass.normalPresentMask});
        }
        for (const auto& box : rb.m_RandomBoxList) {
            rebate("box", std::vector<int64_t>{box.byIndex, box.wBoxID, box.uEndTimeForUnlock});
        }
    }
}

void Objects(std::ostringstream& out, game::World& w) {
    // The scene field is -1 when the world has no scene. The cast gives both arms of the
    // conditional a signed 64-bit type, so the -1 survives even beside an unsigned map id.
    Line(out, "world")("client player", w.m_ClientPlayerID)("map", w.m_ClientMapID)(
        "scene", w.GetScene() != nullptr ? static_cast<int64_t>(w.GetScene()->m_MapID) : -1)(
        "players", w.m_PlayerSet.GetObjCount())("npcs", w.m_NpcSet.GetObjCount())(
        "doodads", w.m_DoodadSet.GetObjCount());
    // Shared by players and npcs, which are passed as their Character base. Its temporary Line is
    // finished on return, so what the caller writes next starts a new row.
    const auto character = [&out](const char* kind, uint32_t id, const game::Character& c) {
        Line(out, kind)("id", id)("at", std::vector<int32_t>{c.m_X, c.m_Y, c.m_Z})(
            "state", c.m_MoveState)("dest", std::vector<int32_t>{c.m_DestX, c.m_DestY})(
            "life", std::vector<int32_t>{c.m_CurrentLife, c.m_MaxLife})("level", c.m_Level)(
            "force", c.m_ForceID)("skill", c.m_CurSkillID);
    };
    w.m_PlayerSet.Traverse([&](uint32_t id, game::Player* p) {
        character("player", id, *p);
        // The leading blanks in the name mark this row as belonging to the character row just
        // above it.
        Line(out, "  role")("cup", p->m_Cup)("name", p->m_NickName)("guild", p->m_TongID);
        return true;
    });
    w.m_NpcSet.Traverse([&](uint32_t id, game::Npc* n) {
        character("npc", id, *n);
        Line(out, "  template")("id", n->m_TemplateID);
        return true;
    });
    // Doodads bypass the character helper: their row has two coordinates and a state, with no
    // life, level or destination.
    w.m_DoodadSet.Traverse([&](uint32_t id, game::Doodad* doodad) {
        Line(out, "doodad")("id", id)("at", std::vector<int32_t>{doodad->m_X, doodad->m_Y})(
            "state", doodad->m_State);
        return true;
    });
}

#undef ZV_F

}  // namespace

StateDigest DigestState(const game::DataManager* data, game::World* world,
                        const game::UIWndManager* windows) {
    std::ostringstream out;
    if (data != nullptr) {
        Stores(out, *data);
    } else {
        // A null part still leaves a row, so it cannot be confused with a part that exists but is
        // empty.
        out << "stores: absent\n";
    }
    if (world != nullptr) {
        Objects(out, *world);
    } else {
        out << "world: absent\n";
    }
    if (windows != nullptr) {
        Line(out, "windows")("shown", windows->m_AllEventPanels);
    } else {
        out << "windows: absent\n";
    }
    StateDigest digest;
    // Has to be set before the loop below, which hashes m_Text and not the stream.
    digest.m_Text = out.str();
    // The FNV-1a start value. Each step xors a byte in first and multiplies after, and the product
    // wraps modulo 2^64, which unsigned arithmetic defines.
    uint64_t hash = 14695981039346656037ull;
    // Reading the bytes as unsigned keeps the hash equal across platforms. A byte 0xE4 in a signed
    // char would be sign-extended and flip the upper 56 bits of the hash as well.
    for (unsigned char ch : digest.m_Text) {
        hash = (hash ^ ch) * 1099511628211ull;
    }
    // A short form for reports or storage: operator== compares the texts and does not look at the
    // hash.
    digest.m_Hash = hash;
    return digest;
}

}  // namespace zvtest
