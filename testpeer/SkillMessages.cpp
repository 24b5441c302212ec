/*
 * Builds skill and combat messages byte by byte for a test peer to send. Each builder appends its
 * fields to a body in wire order, with integers low byte first, and passes it with the message id
 * to Fixed() or Variable(), which leave the framing of the message to GameServerPeer. The builders
 * keep no state, so they can be called in any order and from any thread. The order of the append
 * calls is the wire layout, so moving one changes the message.
 */
#include "testpeer/SkillMessages.h"

#include "net/NetProtocol.h"
#include "testpeer/GameServerPeer.h"

namespace testpeer {

namespace {

using Bytes = SkillMessages::Bytes;

void U8(Bytes& out, uint8_t v) {
    out.push_back(v);
}
// Low byte first: 0x1234 is appended as 34 12.
void U16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void U32(Bytes& out, uint32_t v) {
    // The shifts 0, 8, 16 and 24 give the low byte first: 0x11223344 is appended as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}
// The cast keeps the two's complement bits, so -1 is appended as FF FF FF FF.
void I32(Bytes& out, int32_t v) {
    U32(out, static_cast<uint32_t>(v));
}

Bytes Fixed(game::SSERVER_CLIENT_PROTOCOL id, const Bytes& body) {
    return GameServerPeer::Message(static_cast<uint16_t>(id), body);
}
// For messages whose size depends on their content. The body passed in leaves out the overall
// message length, which VariableMessage() is responsible for.
Bytes Variable(game::SSERVER_CLIENT_PROTOCOL id, const Bytes& body) {
    return GameServerPeer::VariableMessage(static_cast<uint16_t>(id), body);
}

// Caster, target and skill: the head of s2c 48, 49 and 50.
Bytes Head(uint32_t casterID, uint32_t targetID, uint16_t skillID) {
    // Ten bytes: two 4-byte ids and a 2-byte skill id.
    Bytes body;
    U32(body, casterID);
    U32(body, targetID);
    U16(body, skillID);
    return body;
}

}  // namespace

Bytes SkillMessages::BroadcastLifeMana(uint32_t id, uint8_t life, uint8_t mana) {
    Bytes body;
    U32(body, id);
    U8(body, life);
    U8(body, mana);
    return Fixed(game::s2c_broadcast_life_mana, body);
}

Bytes SkillMessages::BroadcastLifeManaValue(uint32_t id, int32_t costLife, uint8_t life,
                                            uint8_t mana) {
    Bytes body;
    U32(body, id);
    I32(body, costLife);
    U8(body, life);
    U8(body, mana);
    return Fixed(game::s2c_broadcast_life_mana_value, body);
}

Bytes SkillMessages::SetTarget() {
    return Fixed(game::s2c_set_target, Bytes(9, 0));
}

Bytes SkillMessages::ResetCooldown(uint16_t skillID, int32_t first, int32_t second) {
    Bytes body;
    U16(body, skillID);
    I32(body, first);
    I32(body, second);
    return Fixed(game::s2c_reset_cooldown, body);
}

Bytes SkillMessages::SkillEffectResult(uint32_t casterID, uint32_t targetID, uint16_t skillID,
                                       uint8_t flags, const std::vector<Result>& results) {
    Bytes body = Head(casterID, targetID, skillID);
    U8(body, flags);
    // The count is a single byte, so a list may hold at most 255 results. Each result then takes
    // five bytes, the type and a 4-byte value: two results make a body of 10 + 2 + 10 = 22 bytes.
    U8(body, static_cast<uint8_t>(results.size()));
    for (const auto& [type, value] : results) {
        U8(body, type);
        I32(body, value);
    }
    return Variable(game::s2c_skill_effect_result, body);
}

Bytes SkillMessages::SkillApplyBullet(uint32_t casterID, uint32_t targetID, uint16_t skillID) {
    return Fixed(game::s2c_skill_apply_bullet, Head(casterID, targetID, skillID));
}

Bytes SkillMessages::SyncBehitRepresent(uint32_t casterID, uint32_t targetID, uint16_t skillID) {
    Bytes body = Head(casterID, targetID, skillID);
    // One zero byte follows the shared head; that byte is what sets this body apart from the
    // bullet message's.
    U8(body, 0);
    return Fixed(game::s2c_sync_behit_represent, body);
}

Bytes SkillMessages::SkillCast(uint32_t casterID, uint32_t param1, uint32_t param2,
                               uint16_t skillID, uint8_t targetType) {
    Bytes body;
    U32(body, casterID);
    U32(body, param1);
    U32(body, param2);
    U16(body, skillID);
    U8(body, targetType);
    return Fixed(game::s2c_skill_cast, body);
}

Bytes SkillMessages::SyncCastState(uint32_t id, uint32_t targetID, uint16_t skillID, uint8_t level,
                                   uint8_t castState, bool canMove) {
    Bytes body = Head(id, targetID, skillID);
    U8(body, level);
    // The mask keeps a large state from spilling into the flag bit: state 3 with canMove set
    // becomes 0x83, without it 0x03.
    U8(body, static_cast<uint8_t>((castState & 0x7F) | (canMove ? 0x80 : 0)));
    return Fixed(game::s2c_sync_cast_state, body);
}

Bytes SkillMessages::SyncBuffList(uint32_t id, uint16_t records) {
    Bytes body;
    U32(body, id);
    // The field holds the byte size of the records, not their number: 2 records give 42, and the
    // body grows from 6 to 48 bytes. It has 16 bits, so at most 3120 records (65520 bytes) fit.
    U16(body, static_cast<uint16_t>(records * 21));
    body.resize(body.size() + records * 21u, 0);
    return Variable(game::s2c_sync_buff_list, body);
}

Bytes SkillMessages::SyncBuffSingle() {
    return Fixed(game::s2c_sync_buff_single, Bytes(22, 0));
}

Bytes SkillMessages::SyncBuffRepresent(uint32_t id, const std::vector<uint8_t>& buffIDs) {
    Bytes body;
    U32(body, id);
    // The count is one byte and so is each id, so the list may hold at most 255 entries; three ids
    // make a body of 4 + 1 + 3 = 8 bytes.
    U8(body, static_cast<uint8_t>(buffIDs.size()));
    body.insert(body.end(), buffIDs.begin(), buffIDs.end());
    return Variable(game::s2c_sync_buff_represent, body);
}

Bytes SkillMessages::CastManaSkill(uint32_t npcID) {
    Bytes body;
    U32(body, npcID);
    return Fixed(game::s2c_cast_mana_skill, body);
}

}  // namespace testpeer
