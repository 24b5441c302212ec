#pragma once
#include <cstdint>

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about the battle as it runs: life and mana, skill casts and their
// cast states, bullets, hits and their results, buff effects and an NPC's mana skill. They update
// the world's characters, hand the presentation to the skill presenter and fire the events of the
// battle windows and the floating combat text.
class SkillMsg {
public:
    SkillMsg() = delete;

    static void Register(NetClientMsg& msg);

    // The field of bitCount bits from bitPosition, its top bit copied into the bits above (a
    // one-bit field gives 0 or -1); 0 for a field outside the 32 bits. The 8-bit form answers
    // the low 8 bits of the result.
    static int32_t GetBitValue(int32_t number, int32_t bitPosition, int32_t bitCount);
    static uint8_t GetBitValue(uint8_t number, int32_t bitPosition, int32_t bitCount);

    static void OnBroadcastLifeMana(NetClient& client, BinaryReader& reader);
    static void OnBroadcastLifeManaValue(NetClient& client, BinaryReader& reader);
    static void OnSetTarget(NetClient& client, BinaryReader& reader);
    static void OnResetCooldown(NetClient& client, BinaryReader& reader);
    static void OnSkillEffectResult(NetClient& client, BinaryReader& reader);
    static void OnSkillApplyBullet(NetClient& client, BinaryReader& reader);
    static void OnSyncBehitRepresent(NetClient& client, BinaryReader& reader);
    static void OnSkillCast(NetClient& client, BinaryReader& reader);
    static void OnSyncCastState(NetClient& client, BinaryReader& reader);
    static void OnSyncBuffList(NetClient& client, BinaryReader& reader);
    static void OnSyncBuffSingle(NetClient& client, BinaryReader& reader);
    static void OnSyncBuffRepresent(NetClient& client, BinaryReader& reader);
    static void OnCastManaSkill(NetClient& client, BinaryReader& reader);
};

}  // namespace game
