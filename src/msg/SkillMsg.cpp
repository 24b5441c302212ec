#include "msg/SkillMsg.h"

#include <vector>

#include "core/EventManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "world/SkillRepresent.h"
#include "world/World.h"

namespace game {

namespace {

// One skill result entry of s2c 48: uint8 type, int32 value.
constexpr int64_t kResultEntryBytes = 5;
// One buff record of s2c 53.
constexpr int64_t kBuffRecordBytes = 21;
// s2c 48's flags: the skill hit, and it was critical.
constexpr uint8_t kHitFlag = 0x01;
constexpr uint8_t kCritFlag = 0x08;

Character* FindCharacter(uint32_t id) {
    const World* world = World::Current();
    return world != nullptr ? world->GetCharacter(id) : nullptr;
}

SkillRepresent* Represent() {
    World* world = World::Current();
    return world != nullptr ? world->m_SkillRepresent.get() : nullptr;
}

void Fire(int32_t evt, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0,
          int32_t a5 = 0) {
    EventManager::Inst().FireEvent(evt, a1, a2, a3, a4, a5);
}

int32_t AsInt(uint32_t id) {
    return static_cast<int32_t>(id);
}

// The event of one result entry; types above 7 fire nothing.
void FireResult(uint8_t type, int32_t value, uint32_t caster, uint32_t target, uint16_t skill,
                bool crit) {
    switch (type) {
        case 0:
        case 1:
        case 2:
            Fire(EVENT_TYPE_N_OnSkillResult, AsInt(caster), AsInt(target), skill, value,
                 crit ? -1 : 0);
            break;
        case 3:
            Fire(EVENT_TYPE_N_OnPlayerAddLife, value, AsInt(target));
            break;
        case 4:
            Fire(EVENT_TYPE_N_OnPlayerAddLife, value, AsInt(caster));
            break;
        case 5:
            Fire(EVENT_TYPE_N_OnAbsorbDamage, AsInt(target), value);
            break;
        case 6:
            Fire(EVENT_TYPE_N_OnReboundDamage, AsInt(caster), AsInt(target), value);
            break;
        case 7:
            Fire(EVENT_TYPE_N_OnPlayerAddMana, value, AsInt(target));
            break;
        default:
            break;
    }
}

}  // namespace

void SkillMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_broadcast_life_mana, &OnBroadcastLifeMana);
    msg.RegisterRecvDataCallBack(s2c_broadcast_life_mana_value, &OnBroadcastLifeManaValue);
    msg.RegisterRecvDataCallBack(s2c_set_target, &OnSetTarget);
    msg.RegisterRecvDataCallBack(s2c_reset_cooldown, &OnResetCooldown);
    msg.RegisterRecvDataCallBack(s2c_skill_effect_result, &OnSkillEffectResult);
    msg.RegisterRecvDataCallBack(s2c_skill_apply_bullet, &OnSkillApplyBullet);
    msg.RegisterRecvDataCallBack(s2c_sync_behit_represent, &OnSyncBehitRepresent);
    msg.RegisterRecvDataCallBack(s2c_skill_cast, &OnSkillCast);
    msg.RegisterRecvDataCallBack(s2c_sync_cast_state, &OnSyncCastState);
    msg.RegisterRecvDataCallBack(s2c_sync_buff_list, &OnSyncBuffList);
    msg.RegisterRecvDataCallBack(s2c_sync_buff_single, &OnSyncBuffSingle);
    msg.RegisterRecvDataCallBack(s2c_sync_buff_represent, &OnSyncBuffRepresent);
    msg.RegisterRecvDataCallBack(s2c_cast_mana_skill, &OnCastManaSkill);
}

int32_t SkillMsg::GetBitValue(int32_t number, int32_t bitPosition, int32_t bitCount) {
    // A shift by 32 or more is undefined: such fields have no value.
    if (bitPosition < 0 || bitCount < 1 || bitPosition + bitCount > 32) {
        return 0;
    }
    const uint32_t raised = static_cast<uint32_t>(number) << (32 - bitPosition - bitCount);
    return static_cast<int32_t>(raised) >> (32 - bitCount);
}

uint8_t SkillMsg::GetBitValue(uint8_t number, int32_t bitPosition, int32_t bitCount) {
    return static_cast<uint8_t>(
        static_cast<uint32_t>(GetBitValue(static_cast<int32_t>(number), bitPosition, bitCount)) &
        0xFFu);
}

void SkillMsg::OnBroadcastLifeMana(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    uint8_t life = 0;
    uint8_t mana = 0;
    if (!br.ReadUInt32(id) || !br.ReadUInt8(life) || !br.ReadUInt8(mana)) {
        return;
    }
    if (Character* character = FindCharacter(id)) {
        character->m_CurrentLife = life;
        character->m_CurrentMana = mana;
    }
}

void SkillMsg::OnBroadcastLifeManaValue(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    int32_t cost = 0;
    uint8_t life = 0;
    uint8_t mana = 0;
    if (br.ReadUInt32(id) && br.ReadInt32(cost) && br.ReadUInt8(life) && br.ReadUInt8(mana)) {
        if (Character* character = FindCharacter(id)) {
            character->m_CurrentLife = life;
            character->m_CurrentMana = mana;
            character->m_CostLife = cost;
        }
    }
    // The windows refresh every head bar on it, known character or not.
    Fire(EVENT_TYPE_N_OnBroadcastLifeManaValue);
}

void SkillMsg::OnSetTarget(NetClient&, BinaryReader&) {}

void SkillMsg::OnResetCooldown(NetClient&, BinaryReader& br) {
    uint16_t skill = 0;
    int32_t first = 0;
    int32_t second = 0;
    (void)(br.ReadUInt16(skill) && br.ReadInt32(first) && br.ReadInt32(second));
}

void SkillMsg::OnSkillEffectResult(NetClient&, BinaryReader& br) {
    uint32_t caster = 0;
    uint32_t target = 0;
    uint16_t skill = 0;
    uint8_t flags = 0;
    uint8_t count = 0;
    if (!br.ReadUInt32(caster) || !br.ReadUInt32(target) || !br.ReadUInt16(skill) ||
        !br.ReadUInt8(flags) || FindCharacter(target) == nullptr || !br.ReadUInt8(count)) {
        return;
    }
    // A list longer than its message is a broken message: none of it is shown.
    if (br.Remaining() < count * kResultEntryBytes) {
        return;
    }
    if ((flags & kHitFlag) == 0) {
        Fire(EVENT_TYPE_N_OnDodge, AsInt(target));
        return;
    }
    const bool crit = (flags & kCritFlag) != 0;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        int32_t value = 0;
        if (!br.ReadUInt8(type) || !br.ReadInt32(value)) {
            return;
        }
        FireResult(type, value, caster, target, skill, crit);
    }
}

void SkillMsg::OnSkillApplyBullet(NetClient&, BinaryReader& br) {
    uint32_t caster = 0;
    uint32_t target = 0;
    uint16_t skill = 0;
    if (br.ReadUInt32(caster) && br.ReadUInt32(target) && br.ReadUInt16(skill)) {
        if (SkillRepresent* represent = Represent()) {
            represent->OnSkillApplyBullet(caster, target, skill);
        }
    }
}

void SkillMsg::OnSyncBehitRepresent(NetClient&, BinaryReader& br) {
    uint32_t caster = 0;
    uint32_t target = 0;
    uint16_t skill = 0;
    if (br.ReadUInt32(caster) && br.ReadUInt32(target) && br.ReadUInt16(skill)) {
        if (SkillRepresent* represent = Represent()) {
            represent->OnSkillHitTarget(caster, target, skill, false, false);
        }
    }
}

void SkillMsg::OnSkillCast(NetClient&, BinaryReader& br) {
    uint32_t caster = 0;
    uint32_t param1 = 0;
    uint32_t param2 = 0;
    uint16_t skill = 0;
    uint8_t targetType = 0;
    if (!br.ReadUInt32(caster) || !br.ReadUInt32(param1) || !br.ReadUInt32(param2) ||
        !br.ReadUInt16(skill) || !br.ReadUInt8(targetType)) {
        return;
    }
    if (SkillRepresent* represent = Represent()) {
        represent->OnCastSkill(caster, skill, static_cast<LogicDef::TARGET_TYPE>(targetType),
                               param1, param2);
    }
    Fire(EVENT_TYPE_N_OnCastSkill, AsInt(caster), skill);
}

void SkillMsg::OnSyncCastState(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    uint32_t target = 0;
    uint16_t skill = 0;
    uint8_t level = 0;
    uint8_t packed = 0;
    if (!br.ReadUInt32(id) || !br.ReadUInt32(target) || !br.ReadUInt16(skill) ||
        !br.ReadUInt8(level) || !br.ReadUInt8(packed)) {
        return;
    }
    Character* character = FindCharacter(id);
    if (character == nullptr) {
        return;
    }
    const auto state = static_cast<LogicDef::SSKILL_CAST_STATE>(GetBitValue(packed, 0, 7));
    const bool canMove = GetBitValue(packed, 7, 1) != 0;
    character->m_ImmediateTurn = false;
    character->OnChangeCastState(state, target, skill, level, canMove);
}

void SkillMsg::OnSyncBuffList(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    uint16_t length = 0;
    if (!br.ReadUInt32(id) || !br.ReadUInt16(length) || FindCharacter(id) == nullptr) {
        return;
    }
    // The records carry nothing the client shows; a length beyond the message stops at its end.
    for (int64_t left = length; left > kBuffRecordBytes - 1 && br.Remaining() >= kBuffRecordBytes;
         left -= kBuffRecordBytes) {
        br.Skip(kBuffRecordBytes);
    }
}

void SkillMsg::OnSyncBuffSingle(NetClient&, BinaryReader&) {}

void SkillMsg::OnSyncBuffRepresent(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    uint8_t count = 0;
    Character* character = nullptr;
    if (!br.ReadUInt32(id) || (character = FindCharacter(id)) == nullptr || !br.ReadUInt8(count) ||
        br.Remaining() < count) {
        return;
    }
    std::vector<uint8_t> ids(count);
    if (!br.ReadBytes(ids)) {
        return;
    }
    character->m_BuffRepresentIDs = std::move(ids);
    character->RefreshRepresentEffect(false);
}

void SkillMsg::OnCastManaSkill(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    const World* world = World::Current();
    if (br.ReadUInt32(id) && world != nullptr) {
        if (Npc* npc = world->GetNpc(id)) {
            npc->OnCastManaSkill();
        }
    }
}

}  // namespace game
