#pragma once

#include <cstdint>
#include <limits>

namespace game {

// The constants and enumerations the client shares with the game server: the logic space, the
// frame rate, reward and currency kinds, feature ids, movement and skill states, chat channels.
// Message bodies carry the enumerations as plain int32, so every number below is part of the
// protocol; convert with static_cast<int32_t> where a value goes on or comes off the wire.
struct LogicDef {
    // Logic space: integer units, 32 to a tile, one tile to an engine unit.
    static constexpr int32_t TILE_LEN = 32;
    static constexpr int32_t TILE_LENGTH_BIT_NUM = 5;
    static constexpr int32_t TILE_COUNT_PER_METER = 1;
    // A region is 64 x 64 tiles; a scene at most 64 x 64 regions.
    static constexpr int32_t REGION_GRID_WIDTH = 64;
    static constexpr int32_t REGION_GRID_HEIGHT = 64;
    static constexpr int32_t MAX_REGION_WIDTH = 64;
    static constexpr int32_t MAX_REGION_HEIGHT = 64;
    // So x and y fit in 17 bits.
    static constexpr int32_t MAX_X_COORDINATE = 131071;
    static constexpr int32_t MAX_Y_COORDINATE = 131071;
    static constexpr int32_t MAX_X_COORDINATE_BIT = 17;
    static constexpr int32_t MAX_Y_COORDINATE_BIT = 17;
    // Heights use 12 bits, with ground level half way up.
    static constexpr int32_t MAX_Z_POINT_BIT_NUM = 12;
    static constexpr int32_t MAX_Z_POINT = 4095;
    static constexpr int32_t ZERO_Z_POINT_IN_GFX = 2048;
    // Movement: destination within 12 bits, horizontal velocity 7 bits, vertical velocity scaled
    // by 2^VELOCITY_ZOOM_BIT_NUM within 11 bits.
    static constexpr int32_t MOVE_DEST_RANGE = 4096;
    static constexpr int32_t MAX_VELOCITY_XY = 127;
    static constexpr int32_t VELOCITY_ZOOM_BIT_NUM = 4;
    static constexpr int32_t MAX_ZOOM_VELOCITY = 2047;

    // Directions: 256 to a full turn, counter-clockwise; 0 along +x, 64 along +y.
    static constexpr int32_t DIRECTION_COUNT = 256;
    static constexpr int32_t DIRECTION_BIT_NUM = 8;
    static constexpr int32_t DIRECTION_TURN_SPEED = 5;
    // Scale of the sine and tangent tables.
    static constexpr int32_t SIN_COS_NUMBER = 4096;
    static constexpr int32_t TAN_VALUE_COUNT = 64;
    static constexpr int32_t TAN_PRECISION = 4096;

    // Object ids: the top two bits give the kind; bit 29 of a player id marks another server's
    // player.
    static constexpr int32_t ID_PREFIX_BIT_NUM = 2;
    static constexpr uint32_t PLAYER_ID_PREFIX = 0;
    static constexpr uint32_t NPC_ID_PREFIX = 1;
    static constexpr uint32_t DOODAD_ID_PREFIX = 2;
    static constexpr uint32_t UI_CHARACTER_ID_PREFIX = 3;
    static constexpr uint32_t ITEM_ID_PREFIX = 1;
    static constexpr uint32_t ERROR_ID = 0;

    static constexpr int32_t GAME_FPS = 16;
    // Animations play this many times faster in the battle's fast mode.
    static constexpr int32_t BATTLE_SPEED_RATE = 2;
    // Rates and chances are given per 10,000.
    static constexpr int32_t TEN_THOUSAND_NUM = 10000;
    static constexpr int32_t MAX_LIFE_VALUE = 1073741823;
    static constexpr int32_t MAX_ATTACK_VALUE = 1073741823;
    static constexpr int32_t MAX_BUFF_REPRESENT_COUNT = 10;
    static constexpr int32_t MAX_MOVE_STATE_BIT_NUM = 5;
    static constexpr int32_t MAX_MOVE_STATE_VALUE = 31;
    static constexpr uint32_t MAX_SERVER_COUNT = 14;
    // Map id of the lobby scene.
    static constexpr int32_t CITY_MAP_ID = 1;
    // Rotating-event indices repeat after this many.
    static constexpr int32_t RECUR_ACTIVITY_INDEX_COUNT_PER_LOOP = 4;
    // One step below the float nearest to pi; the server uses the same value.
    static constexpr float GAME_PI = 3.1415925f;
    static constexpr const char IDLE_ANI[] = "battle_idle";

    // The usual limits of the integer and float types. The C library defines these names as
    // macros, so they carry the suffix _VALUE here.
    static constexpr int32_t CHAR_BIT_VALUE = 8;
    static constexpr int32_t SHRT_MIN_VALUE = -32768;
    static constexpr int32_t SHRT_MAX_VALUE = 32767;
    static constexpr int32_t UCHAR_MAX_VALUE = 255;
    static constexpr int32_t USHRT_MAX_VALUE = 65535;
    static constexpr int32_t INT_MIN_VALUE = std::numeric_limits<int32_t>::min();
    static constexpr int32_t INT_MAX_VALUE = std::numeric_limits<int32_t>::max();
    static constexpr uint32_t UINT_MAX_VALUE = std::numeric_limits<uint32_t>::max();
    static constexpr float FLT_MAX_VALUE = std::numeric_limits<float>::max();
    static constexpr float FLT_MIN_VALUE = std::numeric_limits<float>::min();

    // One skill hit as the windows show it.
    struct SkillResultUIParam {
        uint32_t m_SkillID = 0;
        uint32_t m_SrcID = 0;
        uint32_t m_DestID = 0;
        bool m_HitTarget = false;
        bool m_IsCrit = false;
        int32_t m_PhysicsDamage = 0;
        int32_t m_MagicDamage = 0;
        int32_t m_RealDamage = 0;
        int32_t m_Therapy = 0;
        int32_t m_StealLife = 0;
        int32_t m_AbsorbDamage = 0;
        int32_t m_ReboundDamage = 0;
    };

    // Whether two rotating-event indices name the same event of the cycle: 1, 5, 9 and 13 are one
    // event, 2 and 6 another. Indices below 5 stand for themselves.
    static constexpr bool IsSameRecurActivityIndex(int32_t nIndex, int32_t nCheckIndex) {
        return ReduceRecurActivityIndex(nIndex) == ReduceRecurActivityIndex(nCheckIndex);
    }

    // Movement state of a character.
    enum class MOVE_STATE : int32_t {
        Invalid = 0,
        OnStand = 1,
        OnWalk = 2,
        OnSit = 3,
        OnJump = 4,
        OnKnockedDown = 5,
        OnKnockedBack = 6,
        OnKnockedOff = 7,
        OnHalt = 8,
        OnFreeze = 9,
        OnEntrap = 10,
        OnAutoFly = 11,
        OnDeath = 12,
        OnDash = 13,
        OnPull = 14,
        OnRepulsed = 15,
        OnRise = 16,
        OnSkid = 17,
        OnCastRecover = 18,
        OnHitRecover = 19,
        OnHitRecover2 = 20,
        OnPassiveWalk = 21,
        Total = 22,
    };

    // Result of one movement step.
    enum class MOVE_RESULT : int32_t {
        Invalid = 0,
        Succeed = 1,
        OutOfMap = 2,
        Obstacle = 3,
        DeleteSelf = 4,
        ReachTarget = 5,
    };

    // Kind of a scene object.
    enum class SCENE_OBJ_TYPE : int32_t {
        Invalid = 0,
        Player = 1,
        Npc = 2,
        Missile = 3,
        Doodad = 4,
        Total = 5,
    };

    // Relation of a scene object to another, as bit flags; All is the union of the six flags from
    // None to Party.
    enum class SCENE_OBJ_RELATION_TYPE : int32_t {
        Invalid = 0,
        None = 1,
        Self = 2,
        Ally = 4,
        Enemy = 8,
        Neutrality = 16,
        Party = 32,
        All = 63,
        Total = 64,
    };

    // Kind of a tile of the logic map.
    enum class TILE_TYPE : int32_t {
        Plain = 0,
        Water = 1,
        Fly = 2,
        Total = 3,
    };

    // Loading state of a scene.
    enum class SCENE_STATE : int32_t {
        Invalid = 0,
        Loading = 1,
        CompleteLoading = 2,
        FailedLoading = 3,
        Normal = 4,
        Total = 5,
    };

    // Kind of a map.
    enum class MAP_TYPE : int32_t {
        emtInvalid = -1,
        emtNormalMap = 0,
        emtDungeon = 1,
        emtBattleField = 2,
        emtBirthMap = 3,
        emtTotal = 4,
    };

    // Kind of a scene item.
    enum class DOODAD_KIND : int32_t {
        Invalid = 0,
        Normal = 1,
        Special = 2,
        Total = 3,
    };

    // What a skill is aimed at.
    enum class TARGET_TYPE : int32_t {
        Invalid = 0,
        NoTarget = 1,
        Character = 2,
        Coordination = 3,
        Total = 4,
    };

    // Area or target shape of a skill.
    enum class SSKILL_CAST_MODE : int32_t {
        Invalid = 0,
        Sector = 1,
        Rect = 2,
        CasterArea = 3,
        TargetArea = 4,
        PointArea = 5,
        CasterSingle = 6,
        TargetSingle = 7,
        Point = 8,
        Item = 9,
        TargetChain = 10,
        SquadArea = 11,
        PointMissile = 12,
        scmTotal = 13,
    };

    // Phase of a skill cast.
    enum class SSKILL_CAST_STATE : int32_t {
        scsInvalid = 0,
        scsNotCast = 1,
        scsWaitCast = 2,
        scsPrepare = 3,
        scsRecover = 4,
        scsChannel = 5,
        scsReadPrepare = 6,
        scsReadRecover = 7,
        scsAniEndFrame = 8,
        scsStoragePrepare = 9,
        scsStorageRecover = 10,
    };

    // How a skill effect is placed.
    enum class SkillEffectType : int32_t {
        Null = 0,
        StaticEffect = 1,
        ChainEffect = 2,
        SelfStaticEffect = 3,
        TargetHitEffect = 4,
        StaticChainEffect = 5,
        Total = 6,
    };

    // Kind of a skill or buff result value.
    enum class EffectResultType : int32_t {
        PhysicsDamage = 0,
        MagicDamage = 1,
        RealDamage = 2,
        Therapy = 3,
        StealLife = 4,
        AbsorbDamage = 5,
        ReboundDamage = 6,
        addMana = 7,
        serTotal = 8,
    };

    // Source of an effect.
    enum class EffectType : int32_t {
        Invalid = 0,
        Skill = 1,
        Buff = 2,
        Total = 3,
    };

    // Range test result.
    enum class IN_RANGE_RESULT : int32_t {
        Invalid = 0,
        InRange = 1,
        TooClose = 2,
        TooFar = 3,
        Total = 4,
    };

    // The game server's answer to a handshake or reconnect handshake.
    enum class PLAYER_SOCKET_CONNECT_STATE : int32_t {
        Invalid = 0,
        ConnectSuccess = 1,
        ConnectFailed = 2,
        ReconnectSuccess = 3,
        ReconnectFailed = 4,
        ReconnectRefuse = 5,
        ReconnectKickout = 6,
        ReconnectUnknownError = 7,
        ReconnectCheckAccount = 8,
        Total = 9,
    };

    // Role type sent when a role is created.
    enum class ROLE_TYPE : int32_t {
        Invalid = 0,
        Man = 1,
        Woman = 2,
        Total = 3,
    };

    // Chat channel of a message.
    enum class CHARACTER_CHAT_TYPE : int32_t {
        Invalid = 0,
        Nearby = 1,
        Scene = 2,
        PrivateChat = 3,
        Face = 4,
        LocalSys = 5,
        GlobalSys = 6,
        GmMessage = 7,
        GmAnnounce = 8,
        NpcNearby = 9,
        NpcParty = 10,
        NpcSence = 11,
        NpcPrivateChat = 12,
        NpcSayTo = 13,
        NpcYellTo = 14,
        NpcFace = 15,
        NpcSayToTargetUseSentenceID = 16,
        World = 17,
        ColorWorld = 18,
        Force = 19,
        Friends = 20,
        Tong = 21,
        TongSys = 22,
        SystemAnnounce = 23,
        CenterPrivateChat = 24,
        Deal = 25,
        ScrollScreenAnnounce = 26,
        ColorWorldSystemAnnounce = 27,
        Total = 28,
    };

    // Extra currencies; a value from 0 to 14 indexes the player's array of 15 currency amounts.
    enum class CURRENCY_TYPE : int32_t {
        Invalid = -1,
        ctFreeADCount = 0,
        ctAchievePoint = 1,
        ctFriend = 2,
        ctSelectCard4 = 3,
        ctSweepCard = 4,
        ctTong = 5,
        ctBuyCard10 = 6,
        ctActivityRune = 7,
        ctUpCardStone = 8,
        ctArena = 9,
        ctRecurActivityCoin1 = 10,
        ctRecurActivityCoin2 = 11,
        ctRecurActivityCoin3 = 12,
        ctRecurActivityCoin4 = 13,
        ctSeasonCoin = 14,
        Total = 15,
    };

    // Kind of a reward item in reward lists and drops.
    enum class DROP_TYPE : int32_t {
        dtInvalid = 0,
        dtMoney = 1,
        dtGold = 2,
        dtCard = 3,
        dtRandomCard1 = 4,
        dtRandomCard2 = 5,
        dtRandomCard3 = 6,
        dtRandomCard4 = 7,
        dtCurrency = 8,
        dtPlayerExp = 9,
        dtVipExp = 10,
        dtHeadBox = 11,
        dtRedeem = 12,
        dtPassport = 13,
        dtPassportExp = 14,
        dtStamina = 15,
        dtMaxStamina = 16,
        dtRandomMoney = 17,
        dtRandomGold = 18,
        dtPassportExpForce = 19,
        dtDoubleFinishQuest = 20,
        dtResetShopBox = 21,
        dtAddCooperateCount = 22,
        dtRestoreFieldCup = 23,
        dtAddTongExp = 24,
        dtAddTongPassportExp = 25,
        dtRandomOccCard4 = 26,
        dtPet = 27,
        dtAddTongPassportExpLimit = 28,
        dtMonthlyCard = 29,
        dtFreeAdPrivilege = 30,
        dtSpecialRandomCard = 31,
        dtRedeemDropInfo = 32,
        dtGeneralTrigger = 33,
        dtRefreshRedeemDrop = 34,
        dtRandomPetCount = 35,
        dtDailyBenefitCount = 36,
        dtTongRedPacket = 37,
        dtEggMachine = 38,
        dtRandomEggMachineCount = 39,
        dtLoginDaysRedeem = 40,
        dtCardSkin = 41,
        dtRandomBoxDrop = 42,
        dtRandomBoxClearCD = 43,
        dtChallegeQuestExp = 44,
        dtUnlockChallegeQuest = 45,
        dtCupAdd = 46,
        dtSeasonChallegeScore = 47,
        dtSeasonCard = 48,
        dtDailyBenefitCount2 = 49,
        dtRandomCoreCard = 50,
        dtTotal = 51,
    };

    // Source of a reward (which feature granted it).
    enum class PRESENT_TYPE : int32_t {
        sptInvalid = 0,
        sptRedeem = 1,
        sptRebate = 2,
        sptRebateGroup = 3,
        sptActiveCode = 4,
        sptPassport = 5,
        sptAllPassport = 6,
        sptPrize = 7,
        sptRankPresent = 8,
        sptShop = 9,
        sptQuest = 10,
        sptBattle = 11,
        sptCoSweep = 12,
        sptRedPacket = 13,
        sptChickenRank = 14,
        sptTotal = 15,
    };

    // Feature id used by the feature-open checks.
    enum class SYS_TYPE : int32_t {
        Invalid = 0,
        Season = 1,
        BattlePass = 2,
        DrawCard = 3,
        AdsGift = 4,
        FirstRedeem = 5,
        Invite = 6,
        Tong = 7,
        Activity = 8,
        Cooperate = 9,
        Recommend = 10,
        NewbieBenefit = 11,
        DailyBenefit = 12,
        Activity_Rune = 13,
        Rank = 14,
        Activity_Arena = 15,
        Activity_Chicken = 16,
        Activity_Loop = 17,
        SevenDay = 18,
        AccmRebate = 19,
        RandomBox = 20,
        QuestActivity = 21,
        HeroSpeed = 22,
        TowerDamage = 23,
        SeasonChallege = 24,
        Chat = 25,
        Activity_ChickenOpen = 26,
        Total = 27,
    };

    // Occupation (class) of a card.
    enum class CARD_OCCUPATION : int32_t {
        coInvalid = 0,
        coWarrior = 1,
        coKnight = 2,
        coAssassin = 3,
        coHunter = 4,
        coMage = 5,
        coWarlock = 6,
        coMech = 7,
        coShaman = 8,
        coTotal = 9,
    };

    // Why another player's data is fetched.
    enum class FETCH_PLAYER_TYPE : int32_t {
        Invalid = 0,
        NormalArenaRes = 1,
        NormalArenaBattle = 2,
        HighArenaRes = 3,
        HighArenaBattle = 4,
        NormalView = 5,
        ArenaView = 6,
        HighArenaView = 7,
        NormalArenaPowerBattle = 8,
        HighArenaPowerBattle = 9,
        PortBattle = 10,
        TopArenaBattle = 11,
        TopArenaView = 12,
        Total = 13,
    };

    // How a team competition's end time is set.
    enum class COMPETE_END_TIME_TYPE : int32_t {
        cettInvalid = 0,
        ceetDailyTimeset = 1,
        ceetSeasonSlice = 2,
        cettEnd = 3,
    };

    // Kinds of VIP privilege; none is defined yet.
    enum class VIP_PRIVILEGE_TYPE : int32_t {
        Invalid = 0,
        Total = 1,
    };

private:
    static constexpr int32_t ReduceRecurActivityIndex(int32_t n) {
        if (n < 5) {
            return n;
        }
        return (n - 1) % RECUR_ACTIVITY_INDEX_COUNT_PER_LOOP + 1;
    }
};

}  // namespace game
