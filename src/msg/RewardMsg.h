#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about rewards, packages, achievement counters, daily limits,
// timed offers and quests, and the awards they bring.
class RewardMsg {
public:
    RewardMsg() = delete;

    static void Register(NetClientMsg& msg);

    // The awards of one source replace the pending ones; the awards window opens for every
    // source but battles and the battle-royale ranking, before the event.
    static void OnSyncPlayerPresents(NetClient& client, BinaryReader& reader);
    // The reward store's whole state, section by section.
    static void OnSyncRebateAllData(NetClient& client, BinaryReader& reader);
    static void OnSyncPresentSelectCard(NetClient& client, BinaryReader& reader);
    // A package bought: a purchase (a count above 0 of a package with a row) is reported to
    // analytics after the event.
    static void OnSyncRedeemInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncRebateInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncAchieveCount(NetClient& client, BinaryReader& reader);
    // Kind 0 with count 0 clears every daily limit; kind 0 with another count changes nothing.
    static void OnSyncDayLimitCount(NetClient& client, BinaryReader& reader);
    static void OnSyncRebateBattleState(NetClient& client, BinaryReader& reader);
    static void OnSyncRebateBaseData(NetClient& client, BinaryReader& reader);
    static void OnSyncSpecialRandomCardIDs(NetClient& client, BinaryReader& reader);
    static void OnSyncTriggerEndTime(NetClient& client, BinaryReader& reader);
    static void OnSyncRedeemDropInfo(NetClient& client, BinaryReader& reader);
    // A special offer: a player with enough cups gets it opened by itself later; the red dot
    // is set after the event.
    static void OnSyncSpecialTriggerEndTime(NetClient& client, BinaryReader& reader);
    // A season pass whole, bought, its exp, and its claimed masks. The masks come as normal,
    // normal 2, special, special 2 (the reward sync's pass section orders them otherwise).
    static void OnSyncPassportInfo(NetClient& client, BinaryReader& reader);
    static void OnResponseBuyPassport(NetClient& client, BinaryReader& reader);
    static void OnSyncPassportExp(NetClient& client, BinaryReader& reader);
    static void OnSyncPassportMask(NetClient& client, BinaryReader& reader);
    // The quest store's whole state, section by section.
    static void OnSyncQuestAllData(NetClient& client, BinaryReader& reader);
    static void OnSyncQuestData(NetClient& client, BinaryReader& reader);
    static void OnSyncMainQuestData(NetClient& client, BinaryReader& reader);
    // The main-line quest; a tutorial step it brings waits for the windows to start it.
    static void OnSyncMainLineQuestID(NetClient& client, BinaryReader& reader);
    // One challenge quest of a day the quest sync sent (0 the first day, quests from 1).
    static void OnSyncActivityQuestData(NetClient& client, BinaryReader& reader);
    // The challenge's phase, special unlock and exp.
    static void OnSyncActivityQuestBaseData(NetClient& client, BinaryReader& reader);
    // The game-circle counters and one random-box slot, decoded by the reward store.
    static void OnResponseGameCircleData(NetClient& client, BinaryReader& reader);
    static void OnResponseOneRandomBoxData(NetClient& client, BinaryReader& reader);
};

}  // namespace game
