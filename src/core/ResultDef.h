/*
 * Gives names to the numbers in the server's answers, so that callers compare against a code
 * rather than a bare integer. The enclosing struct only scopes the five enumerations; it holds no
 * data and no functions. A number has meaning only within its own enumeration: 3 is
 * srcInvalidCastMode for a skill but smrcMapCreating for a map switch. Values are written out
 * because both ends must agree on them, so a code may be added but not renumbered.
 */
#pragma once

#include <cstdint>

namespace game {

// The numbered result codes of the game server's answers. They travel as plain int32; convert
// with static_cast<int32_t> at the wire.
struct ResultDef {
    // Family of a numbered error sent by the server.
    enum class ERROR_CODE_TYPE : int32_t {
        ectInvalid = 0,
        ectSkillErrorCode = 1,
        ectChatErrorCode = 2,
        ectSwitchMapErrorCode = 3,
        ectRemotePlayerLimitCode = 4,
        ectSystemMessage = 5,
        ectBanishNotifyCode = 6,
        ectRelationshipErrorCode = 7,
        // No closing total follows here, unlike in the other enumerations, so a range check has to
        // name this last family: 1 to 8 are the usable values.
        ectTongErrorCode = 8,
    };

    // Result code of a skill request.
    enum class Skill : int32_t {
        srcInvalid = 0,
        // Success is 1, not 0. After a cast to int32_t both success (1) and srcFailed (2) are
        // non-zero, so compare with the enumerator instead of testing for zero.
        srcSuccess = 1,
        srcFailed = 2,
        srcInvalidCastMode = 3,
        srcNotEnoughLife = 4,
        srcNotEnoughMana = 5,
        srcNotEnoughItem = 6,
        srcSkillNotReady = 7,
        srcInvalidSkill = 8,
        srcInvalidTarget = 9,
        srcNoTarget = 10,
        srcNeedTarget = 11,
        srcTooCloseTarget = 12,
        srcTooFarTarget = 13,
        srcOutOfAngle = 14,
        srcTargetInvisible = 15,
        srcInOTAction = 16,
        srcOnSilence = 17,
        srcSkillError = 18,
        srcBuffError = 19,
        srcNotInFight = 20,
        srcMoveStateError = 21,
        srcErrorByHorse = 22,
        srcBuffInvalid = 23,
        srcForceEffect = 24,
        srcBuffImmunity = 25,
        srcTargetLifeError = 26,
        srcSelfLifeError = 27,
        srcDstMoveStateError = 28,
        srcNotSquad = 29,
        srcMapBan = 30,
        srcTargetDie = 31,
        srcCasterDie = 32,
        srcNeedActive = 33,
        srcNeedLearn = 34,
        srcNeedPassiveSkill = 35,
        srcUpLevelSkillFaild = 36,
        // A level-up has a success code of its own, so a check for srcSuccess alone misses it.
        srcUpLevelSkillSuccess = 37,
        srcUpLevelNotEnouthMoney = 38,
        srcUpLevelNotEnouthCurrency = 39,
        srcUpLevelNotEnouthLevel = 40,
        srcUpLevelNotEnouthGold = 41,
        srcUpLevelNotEnouthUnBoundGold = 42,
        srcUpLevelNotEnouthItem = 43,
        srcCollectCheckFailed = 44,
        // One past the last code, not a result: real codes satisfy 0 < code < 45. Casting an
        // unlisted number such as 50 to the enumeration keeps it as 50, so a switch needs a
        // default. A new code takes 45 and moves this to 46.
        srcTotal = 45,
    };

    // Result code of a map switch.
    enum class SwitchMap : int32_t {
        smrcInvalid = 0,
        smrcSuccess = 1,
        smrcFailed = 2,
        smrcMapCreating = 3,
        smrcEnterNewCopyTooManyTimes = 4,
        smrcGameMaintenance = 5,
        smrcGameOverLoaded = 6,
        smrcCreateMapFinished = 7,
        smrcMapCopyCountLimit = 8,
        smrcTongNotExist = 9,
        smrcTongStateError = 10,
        smrcTongMemberNotEnough = 11,
        smrcNotSystemSquad = 12,
        smrcMapClosed = 13,
        smrcRemoteEnterSceneFailed = 14,
        smrcTotal = 15,
    };

    // Team (squad) notice code.
    enum class SQUAD_NOTIFY_CODE : int32_t {
        // There is no general success or failure pair in this enumeration; 1 is already a specific
        // notice.
        epncInvalid = 0,
        epncPlayerInviteNotExist = 1,
        epncPlayerApplyNotExist = 2,
        epncPlayerAlreadInYourSquad = 3,
        epncPlayerAlreadInOtherSquad = 4,
        epncYouAlreadInSquadState = 5,
        epncPlayerIsBusy = 6,
        epncInvitationDenied = 7,
        epncApplicationDenied = 8,
        epncPlayerNotOnline = 9,
        epncDestSquadIsFull = 10,
        epncYourSquadIsFull = 11,
        epncInvitationOutOfDate = 12,
        epncApplicationOutOfDate = 13,
        // Favourable notices sit among the refusals, here from 14 and again from 26, so no single
        // threshold separates them.
        epncSquadCreated = 14,
        epncSquadJoined = 15,
        epncInvitationDone = 16,
        epncApplicationDone = 17,
        epncInvitationReject = 18,
        epncApplicationReject = 19,
        epncCampError = 20,
        epncInviteSystemSquad = 21,
        epncApplySystemSquad = 22,
        epncRefuseAllSquadInvite = 23,
        epncPlayerInviteSrcMapError = 24,
        epncPlayerInviteDstMapError = 25,
        epncAutoSquadCreateSuccess = 26,
        epncJoinAutoSquadSuccess = 27,
        epncLeaveAutoSquadSuccess = 28,
        epncChangeReadySuccess = 29,
        epncPlayerHaveAutoSquad = 30,
        epncAutoSquadListFull = 31,
        epncAutoSquadNotExist = 32,
        epncAutoSquadMemberFull = 33,
        epncTickOutAutoSquadNotSelf = 34,
        epncTickOutAutoSquadNotLeader = 35,
        epncAutoSquadBattlePowerNotEnough = 36,
        epncTotal = 37,
    };

    // Result code of a chat request.
    enum class CHITCHAT_RESULT_CODE : int32_t {
        ccrcInvalid = 0,
        ccrcSuccess = 1,
        ccrcFiled = 2,
        ccrcOutOfBuffer = 3,
        ccrcNotInParty = 4,
        ccrcNotInSence = 5,
        ccrcPlayerNotFound = 6,
        ccrcPlayerOffline = 7,
        ccrcYouBlackListTarget = 8,
        ccrcTargetBlackListYou = 9,
        ccrcBan = 10,
        ccrcCD = 11,
        ccrcNotInTong = 12,
        ccrcTongCanNotSpeak = 13,
        ccrcDailyLimit = 14,
        ccrcRemotePlayerLimit = 15,
        ccrcNotEnouthGold = 16,
        ccrcCanNotSpeakInTong = 17,
        // Chat codes end at 17; an array indexed by code needs 18 places, the first for
        // ccrcInvalid.
        ccrcTotal = 18,
    };
};

}  // namespace game
