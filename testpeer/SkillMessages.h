#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace testpeer {

// The game server's skill, buff and combat messages (s2c 35 to 56) as the bundled battle and the
// tests send them: each is the id and its body, the variable ones with their whole length.
class SkillMessages {
public:
    using Bytes = std::vector<uint8_t>;
    // One skill result: its type (0 to 7 carry events) and value.
    using Result = std::pair<uint8_t, int32_t>;

    SkillMessages() = delete;

    // s2c 35 and 36.
    static Bytes BroadcastLifeMana(uint32_t id, uint8_t life, uint8_t mana);
    static Bytes BroadcastLifeManaValue(uint32_t id, int32_t costLife, uint8_t life, uint8_t mana);
    // s2c 45 and 47: bodies the client passes over.
    static Bytes SetTarget();
    static Bytes ResetCooldown(uint16_t skillID, int32_t first, int32_t second);
    // s2c 48; flags bit 0 the hit, bit 3 critical.
    static Bytes SkillEffectResult(uint32_t casterID, uint32_t targetID, uint16_t skillID,
                                   uint8_t flags, const std::vector<Result>& results);
    // s2c 49, 50 and 51.
    static Bytes SkillApplyBullet(uint32_t casterID, uint32_t targetID, uint16_t skillID);
    static Bytes SyncBehitRepresent(uint32_t casterID, uint32_t targetID, uint16_t skillID);
    static Bytes SkillCast(uint32_t casterID, uint32_t param1, uint32_t param2, uint16_t skillID,
                           uint8_t targetType);
    // s2c 52: the cast state in bits 0 to 6, the can-move flag in bit 7.
    static Bytes SyncCastState(uint32_t id, uint32_t targetID, uint16_t skillID, uint8_t level,
                               uint8_t castState, bool canMove);
    // s2c 53 with that many zeroed 21-byte records, and s2c 54 zeroed.
    static Bytes SyncBuffList(uint32_t id, uint16_t records);
    static Bytes SyncBuffSingle();
    // s2c 55 and 56.
    static Bytes SyncBuffRepresent(uint32_t id, const std::vector<uint8_t>& buffIDs);
    static Bytes CastManaSkill(uint32_t npcID);
};

}  // namespace testpeer
