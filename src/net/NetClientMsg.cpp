/*
 * Keeps the tables of both message directions and the runtime state built on them. Init copies the
 * server table into a map from id to size and handler, then lets the group registrar attach the
 * handlers; GetMsgObj answers from that map. Request bodies are described in a small layout
 * language, which ParseBody splits into tokens and ParseField turns into typed fields. One slot
 * holds a request parked while there is no session, and RetrySendCacheProto later sends it through
 * a custom sender or NetClient::DoRequest. The registrar has to be set before Init, because Init
 * is where it is called.
 */
#include "net/NetClientMsg.h"

#include <array>
#include <charconv>

#include "core/ZvLog.h"
#include "net/NetClient.h"

namespace game {

namespace {

using CacheColumn = NetClientMsg::CacheColumn;

// Every message the game server sends, in id order: the whole length counting the id (0:
// variable, a uint16 length follows the id) and the name of its handler. Messages of features
// not read yet keep their size so the dispatch stays in step.
constexpr NetClientMsg::ServerMsgRow kServerMessages[] = {
    {s2c_handshake_respond, 19, "OnHandshakeRespond"},
    {s2c_account_kickout, 2, "OnAccountKickout"},
    {s2c_sync_connect_server_time, 14, "OnSyncConnectServerTime"},
    {s2c_loading_advice, 4, "OnLoadingScene"},
    {s2c_player_enter_scene_completed, 2, "OnPlayerEnterSceneCompleted"},
    {s2c_frame_signal, 6, "OnFrameSignal"},
    {s2c_switch_server, 156, "OnSwitchServer"},
    {s2c_switch_map, 21, "OnSwitchMap"},
    {s2c_remote_player_reconnect_notify, 2, "OnRemotePlayerReconnectNotify"},
    {s2c_ping_signal, 6, "OnPingSignal"},
    {s2c_sync_new_player, 69, "OnSyncNewPlayer"},
    {s2c_sync_new_npc, 0, "OnSyncNewNpc"},
    {s2c_sync_new_doodad, 18, "OnSyncNewDoodad"},
    {s2c_remove_character, 7, "OnRemoveCharacter"},
    {s2c_remove_doodad, 6, "OnRemoveDoodad"},
    {s2c_sync_move_state, 25, "OnSyncMoveState"},
    {s2c_move_character, 17, "OnMoveCharacter"},
    {s2c_character_death, 20, "OnCharacterDeath"},
    {s2c_character_revive, 10, "OnCharacterRevive"},
    {s2c_character_action, 14, "OnCharacterAction"},
    {s2c_sync_doodad_state, 7, "OnSyncDoodadState"},
    {s2c_sync_open_doodad_msg, 6, "OnSyncOpenDoodadMsg"},
    {s2c_sync_open_doodad_suc, 10, "OnSyncOpenDoodadSuc"},
    {s2c_sync_player_base_info, 94, "OnSyncPlayerBaseInfo"},
    {s2c_sync_player_state_info, 41, "OnSyncPlayerStateInfo"},
    {s2c_player_display_data, 8, "OnPlayerDisplayData"},
    {s2c_sync_model_id, 8, "OnSyncModelID"},
    {s2c_sync_attack_interval, 8, "OnSyncAttackInterval"},
    {s2c_player_custom_data, 0, "OnPlayerCustomData"},
    {s2c_sync_nick_name_change, 34, "OnSyncNickNameChange"},
    {s2c_sync_player_money, 6, "OnSyncPlayerMoney"},
    {s2c_sync_player_gold, 6, "OnSyncPlayerGold"},
    {s2c_sync_player_currency, 0, "OnSyncPlayerCurrency"},
    {s2c_sync_player_login_data, 3, "OnSyncPlayerLoginData"},
    {s2c_broadcast_life_mana, 8, "OnBroadcastLifeMana"},
    {s2c_broadcast_life_mana_value, 12, "OnBroadcastLifeManaValue"},
    {s2c_sync_player_vip_exp, 6, "OnSyncPlayerVipExp"},
    {s2c_sync_player_level, 12, "OnSyncPlayerLevel"},
    {s2c_sync_player_stamina, 7, "OnSyncPlayerStamina"},
    {s2c_notify_show_error_msg, 6, "OnNotifyShowErrorMsg"},
    {s2c_sync_player_head_box_index, 0, "OnSyncPlayerHeadBoxIndex"},
    {s2c_sync_player_head_change, 4, "OnSyncPlayerHeadChange"},
    {s2c_sync_player_battle_data, 22, "OnSyncPlayerBattleData"},
    {s2c_notify_player_begin_guide, 4, "OnNotifyPlayerBeginGuide"},
    {s2c_set_target, 11, "OnSetTarget"},
    {s2c_set_force, 7, "OnSetForce"},
    {s2c_reset_cooldown, 12, "OnResetCooldown"},
    {s2c_skill_effect_result, 0, "OnSkillEffectResult"},
    {s2c_skill_apply_bullet, 12, "OnSkillApplyBullet"},
    {s2c_sync_behit_represent, 13, "OnSyncBehitRepresent"},
    {s2c_skill_cast, 17, "OnSkillCast"},
    {s2c_sync_cast_state, 14, "OnSyncCastState"},
    {s2c_sync_buff_list, 0, "OnSyncBuffList"},
    {s2c_sync_buff_single, 24, "OnSyncBuffSingle"},
    {s2c_sync_buff_represent, 0, "OnSyncBuffRepresent"},
    {s2c_cast_mana_skill, 6, "OnCastManaSkill"},
    {s2c_response_active_code, 3, "OnResponseActiveCode"},
    {s2c_redeem_pre_pay_respond, 587, "OnRedeemPrePayRespond"},
    {s2c_message_notify, 0, "OnMessageNotify"},
    {s2c_broadcast_sys_announce_param, 0, "OnBroadCastSysAnnounceParam"},
    {s2c_chitchat, 0, "OnChitChat"},
    {s2c_response_fetch_player_data, 0, "OnResponseFetchPlayerData"},
    {s2c_respond_get_player_name, 0, "OnRespondGetPlayerName"},
    {s2c_get_prize_info_respond, 0, "OnGetPrizeInfoRespond"},
    {s2c_get_prize_present_respond, 6, "OnGetPrizePresentRespond"},
    {s2c_remove_prize_respond, 3, "OnRemovePrizeRespond"},
    {s2c_sync_shop_all_data, 0, "OnSyncShopAllData"},
    {s2c_sync_shop_box_info, 0, "OnSyncShopBoxInfo"},
    {s2c_sync_shop_info, 4, "OnSyncShopInfo"},
    {s2c_sync_buy_card_list, 0, "OnSyncBuyCardList"},
    {s2c_zone_chat_transfer_role_message_notify, 3, "OnZoneChatTransferRoleMessageNotify"},
    {s2c_zone_chat_transfer_role_message_respond, 0, "OnZoneChatTransferRoleMessageRespond"},
    {s2c_zone_chat_queue_message_notify, 5, "OnZoneChatQueueMessageNotify"},
    {s2c_zone_chat_get_queue_info_list_respond, 0, "OnZoneChatGetQueueInfoListRespond"},
    {s2c_apply_get_max_queue_respond, 6, "OnApplyGetMaxQueueRespond"},
    {s2c_zone_chat_get_history_info_list_respond, 0, "OnZoneChatGetHistoryInfoListRespond"},
    {s2c_zone_chat_check_history_info_respond, 7, "OnZoneChatCheckHistoryInfoRespond"},
    {s2c_transfer_message, 0, "OnTransferMessage"},
    {s2c_sync_all_card_data, 0, "OnSyncAllCardData"},
    {s2c_sync_card_info, 12, "OnSyncCardInfo"},
    {s2c_sync_battle_card_info, 5, "OnSyncBattleCardInfo"},
    {s2c_sync_pet_info, 5, "OnSyncPetInfo"},
    {s2c_sync_pet_use_id, 3, "OnSyncPetUseID"},
    {s2c_sync_machine_info, 5, "OnSyncMachineInfo"},
    {s2c_sync_machine_use_id, 3, "OnSyncMachineUseID"},
    {s2c_sync_card_skin_info, 6, "OnSyncCardSkinInfo"},
    {s2c_sync_battle_money, 5, "OnSyncBattleMoney"},
    {s2c_sync_hand_cards, 6, "OnSyncHandCards"},
    {s2c_sync_battle_card_count, 3, "OnSyncBattleCardCount"},
    {s2c_notify_add_battle_card, 11, "OnNotifyAddBattleCard"},
    {s2c_notify_battle_card_up_level, 8, "OnNotifyBattleCardUpLevel"},
    {s2c_sync_battle_self_info, 12, "OnSyncBattleSelfInfo"},
    {s2c_sync_battle_dest_info, 16, "OnSyncBattleDestInfo"},
    {s2c_sync_tower_life, 6, "OnSyncTowerLife"},
    {s2c_broadcast_npc_add_battle_money, 12, "OnNpcAddBattleMoney"},
    {s2c_broadcast_card_group_change, 0, "OnCardGroupChange"},
    {s2c_broadcast_battle_state, 5, "OnBroadcastBattleState"},
    {s2c_broadcast_finish_battle, 0, "OnBroadcastFinishBattle"},
    {s2c_sync_finish_chicken_battle, 5, "OnSyncFinishChickenBattle"},
    {s2c_sync_battle_machine_info, 6, "OnSyncBattleMachineInfo"},
    {s2c_sync_loop_activity_battle_info, 11, "OnSyncLoopActivityBattleInfo"},
    {s2c_broadcast_remove_battle_npc, 7, "OnBroadcastRemoveBattleNpc"},
    {s2c_respond_npc_attribute, 20, "OnRespondNpcAttribute"},
    {s2c_broadcast_equip_change, 8, "OnBroadcastEquipChange"},
    {s2c_broadcast_bridge_mask, 6, "OnBroadcastBridgeMask"},
    {s2c_broadcast_delay_add_star_level, 13, "OnBroadcastDelayAddStarLevel"},
    {s2c_sync_battle_all_battle_state, 0, "OnSyncBattleAllBattleState"},
    {s2c_sync_player_presents, 0, "OnSyncPlayerPresents"},
    {s2c_sync_rebate_all_data, 0, "OnSyncRebateAllData"},
    {s2c_sync_present_select_card, 5, "OnSyncPresentSelectCard"},
    {s2c_sync_redeem_info, 5, "OnSyncRedeemInfo"},
    {s2c_sync_rebate_info, 5, "OnSyncRebateInfo"},
    {s2c_sync_passport_info, 28, "OnSyncPassportInfo"},
    {s2c_response_buy_passport, 3, "OnResponseBuyPassport"},
    {s2c_sync_passport_exp, 7, "OnSyncPassportExp"},
    {s2c_sync_passport_mask, 19, "OnSyncPassportMask"},
    {s2c_sync_achieve_count, 7, "OnSyncAchieveCount"},
    {s2c_sync_day_limit_count, 5, "OnSyncDayLimitCount"},
    {s2c_sync_rebate_battle_state, 4, "OnSyncRebateBattleState"},
    {s2c_sync_cooperate_roles_data, 0, "OnSyncCooperateRolesData"},
    {s2c_sync_rebate_base_data, 9, "OnSyncRebateBaseData"},
    {s2c_sync_special_random_cardids, 5, "OnSyncSpecialRandomCardIDs"},
    {s2c_sync_trigger_end_time, 8, "OnSyncTriggerEndTime"},
    {s2c_sync_redeem_drop_info, 13, "OnSyncRedeemDropInfo"},
    {s2c_sync_special_trigger_end_time, 8, "OnSyncSpecialTriggerEndTime"},
    {s2c_sync_quest_all_data, 0, "OnSyncQuestAllData"},
    {s2c_sync_quest_data, 9, "OnSyncQuestData"},
    {s2c_sync_main_quest_data, 9, "OnSyncMainQuestData"},
    {s2c_sync_main_line_questid, 4, "OnSyncMainLineQuestID"},
    {s2c_sync_activity_quest_data, 9, "OnSyncActivityQuestData"},
    {s2c_sync_activity_quest_base_data, 8, "OnSyncActivityQuestBaseData"},
    {s2c_sync_activity_all_data, 0, "OnSyncActivityAllData"},
    {s2c_sync_activity_rune_data, 10, "OnSyncActivityRuneData"},
    {s2c_sync_server_rune_card_group_id, 4, "OnSyncServerRuneCardGroupID"},
    {s2c_response_set_arena_battle_card, 4, "OnResponseSetArenaBattleCard"},
    {s2c_sync_arena_battle_data, 6, "OnSyncArenaBattleData"},
    {s2c_sync_rank_data, 0, "OnSyncRankData"},
    {s2c_sync_rank_present_data, 0, "OnSyncRankPresentData"},
    {s2c_sync_rank_present_state, 5, "OnSyncRankPresentState"},
    {s2c_respond_get_role_cache_info, 0, "OnRespondGetRoleCacheInfo"},
    {s2c_apply_search_role_cache_data_respond, 0, "OnApplySearchRoleCacheDataRespond"},
    {s2c_sync_relationship_list, 0, "OnSyncRelationshipList"},
    {s2c_sync_relationship_group_name, 66, "OnSyncRelationshipGroupName"},
    {s2c_response_friend_data, 0, "OnResponseFriendData"},
    {s2c_response_friend_be_apply_data, 0, "OnResponseFriendBeApplyData"},
    {s2c_sync_role_friend_apply_list, 0, "OnSyncRoleFriendApplyList"},
    {s2c_sync_firend_receive_count, 3, "OnSyncFriendReceiveCount"},
    {s2c_sync_friend_error_code, 7, "OnSyncFriendErrorCode"},
    {s2c_response_recommend_friends, 0, "OnResponseRecommendFriends"},
    {s2c_sync_tong_member_info, 16, "OnSyncTongMemberInfo"},
    {s2c_delete_tong_member_notify, 6, "OnDeleteTongMemberNotify"},
    {s2c_apply_tong_info_respond, 0, "OnApplyTongInfoRespond"},
    {s2c_update_tong_client_data_version, 7, "OnUpdateTongClientDataVersion"},
    {s2c_invite_player_join_tong_request, 14, "OnInvitePlayerJoinTongRequest"},
    {s2c_change_player_tong_notify, 7, "OnChangePlayerTongNotify"},
    {s2c_change_player_tong_group_notify, 3, "OnChangePlayerTongGroupNotify"},
    {s2c_tong_broadcast_message, 0, "OnTongBroadcastMessage"},
    {s2c_broadcast_player_change_tong, 11, "OnBroadcastPlayerChangeTong"},
    {s2c_sync_tong_list_data, 0, "OnSyncTongListData"},
    {s2c_sync_apply_join_list_data, 0, "OnSyncApplyJoinListData"},
    {s2c_sync_player_apply_join_tong_list, 0, "OnSyncPlayerApplyJoinTongList"},
    {s2c_respond_fetch_tong_info, 0, "OnRespondFetchTongInfo"},
    {s2c_respond_get_tong_name, 0, "OnRespondGetTongName"},
    {s2c_respond_tong_history, 0, "OnRespondTongHistory"},
    {s2c_response_tong_red_packet_info, 18, "OnResponseTongRedPacketInfo"},
    {s2c_sync_tong_battle_info, 6, "OnSyncTongBattleInfo"},
    {s2c_sync_tong_battle_state, 11, "OnSyncTongBattleState"},
    {s2c_sync_tong_battle_rank, 0, "OnSyncTongBattleRank"},
    {s2c_response_tong_auction_data, 0, "OnResponseTongAuctionData"},
    {s2c_response_tong_room_data, 0, "OnResponseTongRoomData"},
    {s2c_sync_gamecircle_data, 15, "OnResponseGameCircleData"},
    {s2c_sync_one_random_box_data, 9, "OnResponseOneRandomBoxData"},
    {s2c_sync_role_compete_team_info, 17, "OnSyncRoleCompeteTeamInfo"},
    {s2c_sync_role_compete_team_member_list, 0, "OnResponseRoleCompeteTeamMemberList"},
    {s2c_sync_role_notify_data, 0, "OnSyncRoleNotifyData"},
};

// Every request of the client, in id order: its sender, its offline-cache column and its body.
constexpr NetClientMsg::ClientMsgRow kClientMessages[] = {
    {c2s_handshake_request, "DoHandshakeRequest", CacheColumn::kNever, "custom"},
    {c2s_handshake_reconnect_request, "DoHandshakeReconnectRequest", CacheColumn::kNever, "custom"},
    {c2s_apply_enter_scene, "DoApplyEnterScene", CacheColumn::kNever, ""},
    {c2s_player_logout, "DoLogout", CacheColumn::kNever, ""},
    {c2s_ping_signal, "DoPingSignal", CacheColumn::kNever, "custom"},
    {c2s_player_back_city, "DoPlayerBackCity", CacheColumn::kNever, "custom"},
    {c2s_apply_character, "DoApplyCharacter", CacheColumn::kNever, "u32:0"},
    {c2s_check_characters_invalid, "DoCheckCharactersInvalid", CacheColumn::kNever, "custom"},
    {c2s_check_doodads_invalid, "DoCheckDoodadsInvalid", CacheColumn::kNever, "custom"},
    {c2s_sync_new_character_respond, "DoSyncNewCharactorRespond", CacheColumn::kNever,
     "u8:1 u16:0"},
    {c2s_sync_new_doodad_respond, "DoSyncNewDoodadRespond", CacheColumn::kNever, "u16:0"},
    {c2s_open_doodad, "DoOpenDoodadRequest", CacheColumn::kNever, "u32:0"},
    {c2s_move_ctrl, "DoMoveCtrl", CacheColumn::kNever, "custom"},
    {c2s_turn_to, "DoTurnTo", CacheColumn::kNever, "u32:0 i32:1"},
    {c2s_get_custom_data, "DoGetCustomData", CacheColumn::kNever, ""},
    {c2s_set_custom_data, "DoSetCustomData", CacheColumn::kNever, "u8:0 u16:1 u32:2"},
    {c2s_apply_player_display_data, "DoApplyPlayerDisplayData", CacheColumn::kNever, "u32:0"},
    {c2s_apply_player_login_data, "DoApplyPlayerLoginData", CacheColumn::kNever, "u8:0"},
    {c2s_request_modify_nick_name, "DoRequestModifyNickName", CacheColumn::kNever,
     "nonempty fix:32"},
    {c2s_request_modify_head_index, "DoRequestModifyHeadIndex", CacheColumn::kStored, "u8:0"},
    {c2s_request_modify_head_box_index, "DoRequestModifyHeadBoxIndex", CacheColumn::kStored,
     "u8:0"},
    {c2s_request_finish_guide, "DoRequestFinishGuide", CacheColumn::kStored, "u16:0"},
    {c2s_set_login_share_param, "DoSetLoginShareParam", CacheColumn::kStored, "u16:0 u32:1"},
    {c2s_request_target, "DoRequestTarget", CacheColumn::kNever, "nothing"},
    {c2s_character_skill, "DoCharacterSkill", CacheColumn::kNever, "nothing"},
    {c2s_apply_character_bufflist, "DoApplyCharacterBuffList", CacheColumn::kNever, "nothing"},
    {c2s_cancel_buff, "DoCancelBuff", CacheColumn::kNever, "nothing"},
    {c2s_change_cast_skill_state, "DoChangeCastSkillState", CacheColumn::kNever,
     "u8:0 u8:1 u32:2 u32:3 u32:4"},
    {c2s_request_active_code, "DoRequestActiveCode", CacheColumn::kStored, "nonempty fixfull:32"},
    {c2s_request_redeem, "DoRequestRedeem", CacheColumn::kStored, "i32=0 u16:0 u8=0"},
    {c2s_gm_command, "DoCommand", CacheColumn::kNever, "custom"},
    {c2s_chitchat, "DoChitChat", CacheColumn::kNever, "bytesmax:319 u8:0 u32:1 term"},
    {c2s_chat_world_suc, "DoChatWorldSuc", CacheColumn::kStored, ""},
    {c2s_request_fetch_player_data, "DoRequestFetchPlayerInfo", CacheColumn::kStored,
     "i32:0 i32:1 u32:2"},
    {c2s_request_get_player_name, "DoRequestGetPlayerName", CacheColumn::kNever, "custom"},
    {c2s_get_player_name_by_centerid, "DoGetPlayerNameByCenterID", CacheColumn::kStored,
     "u8:0 u16:1 u32:2"},
    {c2s_get_prize_info_request, "DoRequestGetPrizeInfo", CacheColumn::kStored, ""},
    {c2s_request_get_prize_present, "DoRequestGetPrizePresent", CacheColumn::kStored, "u32:0"},
    {c2s_remove_prize_request, "DoRequestRemovePrize", CacheColumn::kStored, "u32:0"},
    {c2s_zone_chat_apply_update_queue_request, "DoZoneChatApplyUpdateQueueRequest",
     CacheColumn::kStored, "u16:0"},
    {c2s_zone_chat_apply_get_queue_info_list_request, "DoZoneChatApplyGetQueueInfoListRequest",
     CacheColumn::kStored, "u16:0 u8:1"},
    {c2s_apply_zone_chat, "DoApplyZoneChat", CacheColumn::kNever,
     "nonempty charsmax:128 u32:1 u8:0 term"},
    {c2s_apply_get_max_queue_request, "DoApplyGetMaxQueueRequest", CacheColumn::kStored, ""},
    {c2s_zone_chat_apply_get_history_info_list_request, "DoApplyGetZoneChatHistory",
     CacheColumn::kStored, "u32:1 u8:0"},
    {c2s_zone_chat_check_history_info_request, "DoCheckZoneChatHistory",
     CacheColumn::kStoredNotReplayed, "u8:0"},
    {c2s_transfer_message, "NetTransferMsg::BeginWrite", CacheColumn::kNever, "custom"},
    {c2s_request_buy_shop_goods, "DoRequestBuyShopGoods", CacheColumn::kStored, "u8:0 u8:1 u8:2"},
    {c2s_request_reset_shop_box, "DoRequestResetShopBox", CacheColumn::kStored, "u8:0"},
    {c2s_request_buy_card, "DoRequestBuyCard", CacheColumn::kStored, "u8:0 u8:1"},
    {c2s_up_card_level_request, "DoUpCardLevelRequest", CacheColumn::kStored, "u8:0"},
    {c2s_change_battle_card_request, "DoChangeBattleCardRequest", CacheColumn::kStored,
     "u8:0 u8:1 u8:2"},
    {c2s_change_battle_group_request, "DoChangeBattleGroupRequest", CacheColumn::kStored, "u8:0"},
    {c2s_change_battle_card_name_request, "DoChangeBattleCardNameRequest", CacheColumn::kNever,
     "u8:0 fix:9"},
    {c2s_change_use_pet_request, "DoChangeUsePetRequest", CacheColumn::kStored, "u8:0"},
    {c2s_change_use_machine_request, "DoChangeUseMachineRequest", CacheColumn::kStored, "u8:0"},
    {c2s_change_use_card_skin_request, "DoChangeUseCardSkinRequest", CacheColumn::kStored,
     "u8:0 u16:1"},
    {c2s_refresh_hand_cards_request, "DoRefreshHandCardsRequest", CacheColumn::kStored, ""},
    {c2s_add_battle_card_count_request, "DoAddBattleCardCountRequest", CacheColumn::kStored, ""},
    {c2s_add_card_in_stage_request, "DoAddCardInStageRequest", CacheColumn::kStored, "u8:0 u8:1"},
    {c2s_sell_battle_card_request, "DoSellBattleCardRequest", CacheColumn::kStored, "u8:0"},
    {c2s_request_npc_attribute, "DoRequestNpcAttribute", CacheColumn::kStored, "u32:0"},
    {c2s_request_finish_battle, "DoRequestFinishBattle", CacheColumn::kStored, ""},
    {c2s_request_match_battle, "DoRequestMatchBattle", CacheColumn::kStored, "u8:0 u8:1"},
    {c2s_request_operate_battle_room, "DoRequestOperateBattleRoom", CacheColumn::kStored,
     "u8:0 u8:1 u16:2"},
    {c2s_response_add_star_level, "DoResponseAddStarLevel", CacheColumn::kStored, "u32:1 u16:0"},
    {c2s_request_join_chicken_room, "DoRequestJoinChickenRoom", CacheColumn::kStored, ""},
    {c2s_request_change_loop_card_group, "DoRequestChangeLoopCardGroup", CacheColumn::kStored,
     "u8:0"},
    {c2s_request_change_loop_boss_difficulty, "DoRequestChangeLoopBossDifficulty",
     CacheColumn::kStored, "u8:0"},
    {c2s_request_rebate_present, "DoRequestRebatePresent", CacheColumn::kStored,
     "u16:0 i32:1 u8:2"},
    {c2s_request_rebate_group_present, "DoRequestRebateGroupPresent", CacheColumn::kStored,
     "u16:0"},
    {c2s_request_passport_present, "DoRequestPassportPresent", CacheColumn::kStored,
     "u8:0 u8:1 u8:2"},
    {c2s_request_select_present, "DoRequestSelectPresent", CacheColumn::kStored, "u16:0 u8:1"},
    {c2s_reset_reabte_battle_state, "DoResetReabteBattleState", CacheColumn::kStored, ""},
    {c2s_request_sweep_cooperate, "DoRequestSweepCooperate", CacheColumn::kStored, ""},
    {c2s_request_cooperate_roles, "DoRequestCooperateRoles", CacheColumn::kStored, ""},
    {c2s_request_get_quest_present, "DoRequestGetQuestPresent", CacheColumn::kStored, "u16:0"},
    {c2s_request_get_main_quest_present, "DoRequestGetMainQuestPresent", CacheColumn::kStored,
     "u8:0 u8:1"},
    {c2s_request_get_activity_quest_present, "DoRequestGetActivityQuestPresent",
     CacheColumn::kStored, "u8:0 u8:1"},
    {c2s_request_change_rune_group, "DoRequestChangeRuneGroup", CacheColumn::kStored, ""},
    {c2s_request_set_arena_battle_card, "DoRequestSetArenaBattleCard", CacheColumn::kStored,
     "u8:0 u8:1"},
    {c2s_request_clear_arena_lose_count, "DoRequestClearArenaLoseCount", CacheColumn::kStored, ""},
    {c2s_request_get_rank_data, "DoRequestGetRankData", CacheColumn::kStoredNotReplayed,
     "u8:0 u8:1"},
    {c2s_request_get_rank_present, "DoRequestGetRankPresent", CacheColumn::kStoredNotReplayed,
     "u8:0 u16:1"},
    {c2s_request_get_rank_present_data, "DoRequestGetRankPresentData",
     CacheColumn::kStoredNotReplayed, "u8:0"},
    {c2s_request_search_role_cache_data, "DoRequestSearchRoleCacheData", CacheColumn::kNever,
     "u32:0 fix:32"},
    {c2s_get_relationship_list_request, "DoGetRelationshipListRequest", CacheColumn::kStored,
     "u8=2"},
    {c2s_add_relationship_request, "DoAddRelationshipRequest", CacheColumn::kStored, "u32:0 u8=2"},
    {c2s_del_relationship_request, "DoDelRelationshipRequest", CacheColumn::kStored, "u32:0 u8=2"},
    {c2s_add_relationship_group_request, "", CacheColumn::kNoSender, nullptr},
    {c2s_del_relationship_group_request, "", CacheColumn::kNoSender, nullptr},
    {c2s_rename_relationship_group_request, "", CacheColumn::kNoSender, nullptr},
    {c2s_set_relationship_remark_request, "", CacheColumn::kNoSender, nullptr},
    {c2s_set_relationship_group_request, "", CacheColumn::kNoSender, nullptr},
    {c2s_request_friend_data, "DoRequestFriendData", CacheColumn::kStored, ""},
    {c2s_request_friend_be_apply_data, "DoRequestFriendBeApplyData", CacheColumn::kStored, ""},
    {c2s_request_friend_apply_list, "DoRequestFriendApplyList", CacheColumn::kStored, ""},
    {c2s_reuqest_process_friend_apply, "DoRequestProcessFriendApply", CacheColumn::kStored,
     "u8:1 u32:0"},
    {c2s_request_add_friend, "DoRequestAddFriend", CacheColumn::kStored, "u16:0 u32:1"},
    {c2s_request_remove_friend, "DoRequestRemoveFriend", CacheColumn::kStored, "u32:0"},
    {c2s_request_send_friend_gift, "DoRequestSendFriendGift", CacheColumn::kStored, "u32:0"},
    {c2s_request_receive_friend_gift, "DoRequestReceiveFriendGift", CacheColumn::kStored, "u32:0"},
    {c2s_request_recommend_friends, "DoRequestRecommendFriends", CacheColumn::kStored, "u8:0"},
    {c2s_update_tong_roster_request, "DoApplyTongRosterRequest", CacheColumn::kStored, "custom"},
    {c2s_apply_tong_info_request, "DoApplyTongInfoRequest", CacheColumn::kStored, "u32:0"},
    {c2s_invite_player_join_tong_request, "DoInvitePlayerJoinTongRequest", CacheColumn::kStored,
     "u32:0"},
    {c2s_invite_player_join_tong_respond, "DoInvitePlayerJoinTongRespond", CacheColumn::kStored,
     "u32:0 u32:1 u8:2"},
    {c2s_apply_kick_out_tong_member_request, "DoApplyKickOutTongMember", CacheColumn::kStored,
     "u32:0"},
    {c2s_modify_tong_info_request, "DoModifyTongInfoRequest", CacheColumn::kNever, "custom"},
    {c2s_apply_quit_tong_request, "DoApplyQuitTongRequest", CacheColumn::kStored, ""},
    {c2s_change_tong_member_group_request, "DoChangeTongMemberGroupRequest", CacheColumn::kStored,
     "u32:0 u8:1"},
    {c2s_change_tong_master_request, "DoChangeTongMasterRequest", CacheColumn::kStored, "u32:0"},
    {c2s_apply_create_tong_request, "DoApplyCreateTongRequest", CacheColumn::kNever, "fixfull:32"},
    {c2s_get_tong_list_data_request, "DoGetTongListDataRequest", CacheColumn::kStored,
     "u32:0 u8:1"},
    {c2s_get_apply_join_list_data_request, "DoGetApplyJoinListDataRequest", CacheColumn::kStored,
     "u32:0"},
    {c2s_apply_join_tong_request, "DoApplyJoinTongRequest", CacheColumn::kStored, "u32:0"},
    {c2s_agree_join_tong_application, "DoAgreeJoinTongApplication", CacheColumn::kStored,
     "u32:0 u8:1"},
    {c2s_fetch_tong_info_request, "DoFetchTongInfoRequest", CacheColumn::kStored, "u32:0"},
    {c2s_get_tong_name_request, "DoGetTongNameRequest", CacheColumn::kNever, "custom"},
    {c2s_request_tong_history, "DoRequestTongHistory", CacheColumn::kStored,
     "i32:0 i32:1 i32:2 u32:3"},
    {c2s_request_tong_chat, "DoRequestTongChat", CacheColumn::kNever, "nonempty charsmax:40 term"},
    {c2s_request_tong_battle_operate, "DoRequestTongBattleOperate", CacheColumn::kStored, "custom"},
    {c2s_request_tong_auction_data, "DoRequestTongAuctionData", CacheColumn::kStored, "i32:0"},
    {c2s_request_bid_auction_item, "DoRequestBidAuctionItem", CacheColumn::kStored, "u16:0 i32:1"},
    {c2s_request_create_tong_room, "DoRequestCreateTongRoom", CacheColumn::kStored, "u8:0 i32:1"},
    {c2s_request_delete_tong_room, "DoRequestDeleteTongRoom", CacheColumn::kStored, ""},
    {c2s_request_gamecircle_op, "DoGameCircleOperatorRequest", CacheColumn::kStored, "u8:0 u8:1"},
    {c2s_request_gamecircle_get_present, "DoGameCircleGetPresentRequest", CacheColumn::kStored,
     "u16:1 u8:0"},
    {c2s_request_randombox_op, "DoRandomBoxOperateRequest", CacheColumn::kStored, "u8:0 u8:1"},
    {c2s_request_join_compete, "DoJoinCompeteRequest", CacheColumn::kStored, "u8:0"},
    {c2s_request_role_compete_team_info, "DoRequestCompeteTeamInfo", CacheColumn::kStored, "u8:0"},
    {c2s_request_role_compete_team_member_list, "DoRequestRoleCompeteTeamMemberList",
     CacheColumn::kStored, "u8:0"},
    {c2s_request_role_notify_data, "DoRequestRoleNotifyData", CacheColumn::kStored, ""},
    {c2s_request_log_ad_action, "DoRequestLogADAction", CacheColumn::kStoredNotReplayed,
     "u16:4 u8:0 u8:1 u8:2 u8:3"},
};

// Catches a row that is missing or added without its id when the enum changes. It compares counts
// and nothing else: a duplicated id would still compile, and in Init the later row would overwrite
// the earlier one while some other id stayed unknown.
static_assert(std::size(kServerMessages) == gs_client_connection_end - 1);
// The order of this table matters as well as its size, because GetClientMessage finds a row by
// position, at id - 1. Two swapped rows would pass this check and give each request the other's
// sender, cache column and body, so a new request needs its row at the place its id has in the
// enum.
static_assert(std::size(kClientMessages) == client_gs_connection_end - 1);

// Reads a whole decimal number, with an optional minus sign. The result in value counts only when
// the answer is true: for "12x" the conversion has already stored 12 before the leftover "x" makes
// the answer false.
bool ParseNumber(std::string_view text, int64_t& value) {
    if (text.empty()) {
        // Reached for a token that ends at its separator, such as "u8:", where nothing is left to
        // convert.
        return false;
    }
    // from_chars ignores the locale, skips no blanks and throws nothing; a number too large for 64
    // bits comes back as an error code and so is refused below.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both conditions are needed. The error code reports text without a number or an overflow,
    // while the end pointer shows whether characters were left over, which from_chars itself does
    // not treat as an error.
    return ec == std::errc() && end == text.data() + text.size();
}

// One field of a body layout.
bool ParseField(std::string_view token, NetClientMsg::BodyField& field) {
    using Kind = NetClientMsg::BodyField::Kind;
    // Pairs a number type's spelling in the layout with its kind, so that the four number types
    // share one parsing path below. A further number type would need a row here and a matching
    // kind.
    struct Named {
        std::string_view m_Name;
        Kind m_Kind;
    };
    static constexpr std::array<Named, 4> kNumbers{{{"u8", Kind::kUInt8},
                                                    {"u16", Kind::kUInt16},
                                                    {"u32", Kind::kUInt32},
                                                    {"i32", Kind::kInt32}}};
    // The two words without a number are matched first, since the separator search below would
    // refuse them. The brace list sets the kind alone and leaves the other members at their
    // defaults.
    if (token == "term") {
        field = {Kind::kTerminatedText};
        return true;
    }
    // This word is a field of its own and stands ahead of the text it belongs to: "nonempty
    // fix:32" gives two fields, the kNonEmpty one first and the kFixedText one second.
    if (token == "nonempty") {
        field = {Kind::kNonEmpty};
        return true;
    }
    // A colon and an equals sign give the number different meanings. For the number types "u16:1"
    // names parameter 1, counted from 0, while "u8=2" carries the constant 2; for the text types
    // the number after the colon is a size.
    std::size_t sep = token.find_first_of(":=");
    // The bodies "custom" and "nothing" end here: they have no separator, so they do not parse as
    // a layout. A false answer for them is expected and marks a request whose body does not come
    // from the table.
    if (sep == std::string_view::npos) {
        return false;
    }
    std::string_view name = token.substr(0, sep);
    int64_t value = 0;
    // The number is read before the name is known, so a malformed number refuses the token
    // whatever its type. With "fix:32" the separator is at index 3, the name is "fix" and the text
    // from index 4 on gives 32.
    if (!ParseNumber(token.substr(sep + 1), value)) {
        return false;
    }
    bool isArg = token[sep] == ':';
    for (const Named& n : kNumbers) {
        if (name == n.m_Name) {
            // Parameter indexes run from 0 to 4 because a request has at most five numbers, the
            // same five that the offline cache stores. Widening this range means widening
            // CacheSend and the array in RetrySendCacheProto too. A constant after "=" skips this
            // check, so it may be larger than 4.
            if (isArg && (value < 0 || value > 4)) {
                return false;
            }
            // An index of -1 marks a constant. "u16:1" becomes kUInt16 with index 1 and value 0,
            // and "u8=2" becomes kUInt8 with index -1 and value 2. The cast to 32 bits loses
            // nothing, as an index has just been limited to 0 to 4.
            field = {n.m_Kind, isArg ? static_cast<int32_t>(value) : -1, isArg ? 0 : value};
            return true;
        }
    }
    // From here on the token can be a text type at most, and its number is a size: it must follow
    // a colon and be above zero. "fix=32" and "fix:0" are refused here, and so is an unknown name
    // with a zero, such as "u64:0".
    if (!isArg || value <= 0) {
        return false;
    }
    // Both spellings share one kind and differ in the last member alone: "fix:32" gives size 32
    // with the flag false, "fixfull:32" the same size with the flag true. The -1 says that no
    // number parameter is used.
    if (name == "fix" || name == "fixfull") {
        field = {Kind::kFixedText, -1, value, name == "fixfull"};
        return true;
    }
    // For these two the number is an upper limit, and the kind tells whether it is counted in
    // bytes or in characters. "bytesmax:319" gives kBytesMax with 319, "charsmax:128" gives
    // kCharsMax with 128.
    if (name == "bytesmax" || name == "charsmax") {
        field = {name == "bytesmax" ? Kind::kBytesMax : Kind::kCharsMax, -1, value};
        return true;
    }
    // An unknown name with a positive number, such as "u64:3", gets this far. A misspelt type
    // therefore fails the whole layout and is not skipped, which would shift the fields after it.
    return false;
}

// Shared by all NetClientMsg objects of the process and kept across Init and UnInit, so it is set
// once and serves every later Init. While it is null, Init leaves all handlers empty.
NetClientMsg::GroupRegistrar s_GroupRegistrar = nullptr;

}  // namespace

// Stores the function and calls nothing. A registrar set after Init takes effect at the next Init,
// and passing null turns the group registration off.
void NetClientMsg::SetGroupRegistrar(GroupRegistrar registrar) {
    s_GroupRegistrar = registrar;
}

// Gives what was last set, or null if nothing was. A caller that swaps the registrar for a while
// can use it to put the earlier one back.
NetClientMsg::GroupRegistrar NetClientMsg::GetGroupRegistrar() {
    return s_GroupRegistrar;
}

// Keeps a plain pointer back to the client without owning it. The message map stays empty until
// Init, so before that GetMsgObj finds nothing and RegisterRecvDataCallBack refuses every id.
NetClientMsg::NetClientMsg(NetClient* owner) : m_NetClient(owner) {}

// Can be run again to start over: the map is rebuilt with empty handlers, and the ids already
// reported as unhandled may be reported once more. Custom senders and the parked request are left
// as they are.
bool NetClientMsg::Init() {
    m_RecvDataCallback.clear();
    m_NoHandlerReported.clear();
    for (const ServerMsgRow& row : kServerMessages) {
        // Each message is known with its size from the start, even if no group ever attaches a
        // handler. That separates a message without a handler yet, whose length is still known,
        // from an id that the protocol does not have.
        m_RecvDataCallback[row.m_ID] = {nullptr, row.m_Size, row.m_HandlerName};
    }
    // This has to come after the loop, because RegisterRecvDataCallBack accepts only ids that are
    // already in the map. Run earlier, every registration would be refused and logged as an
    // unknown protocol.
    if (s_GroupRegistrar != nullptr) {
        s_GroupRegistrar(*this);
    }
    return true;
}

// Unlike Init, this also drops the custom senders, so they have to be registered again before the
// next replay that needs them. The parked request stays in its slot. Clearing empty containers
// does nothing, so a second call is harmless.
void NetClientMsg::UnInit() {
    m_RecvDataCallback.clear();
    m_NoHandlerReported.clear();
    m_CustomSenders.clear();
}

// A second registration for the same id replaces the first. The id is not checked against the
// request table, and a null sender counts as none: RetrySendCacheProto then falls back to
// DoRequest.
void NetClientMsg::RegisterCustomSender(SCLIENT_SERVER_PROTOCOL id, CustomSender sender) {
    m_CustomSenders[id] = sender;
}

// Fills in the handler of an entry that Init made and leaves its size and name alone. Registering
// the same id again replaces the handler without notice.
bool NetClientMsg::RegisterRecvDataCallBack(SSERVER_CLIENT_PROTOCOL id,
                                            NetClientMsgObj::RecvDataCallBack handler) {
    // Uses find and not operator[], which would add an entry for an unknown id with no real size,
    // and GetMsgObj would then report that id as part of the protocol.
    auto it = m_RecvDataCallback.find(id);
    if (it == m_RecvDataCallback.end()) {
        ZvLog::Error("register unknown protocol : " + std::to_string(id));
        return false;
    }
    it->second.m_RecvDataCallBack = handler;
    return true;
}

// Writes one log line per id, however often the message arrives. The memory of reported ids lasts
// until the next Init or UnInit clears it.
void NetClientMsg::ReportNoHandler(uint16_t id) {
    // The second member of the result of insert is true only when the id was not in the set yet,
    // so a single call both tests and remembers it.
    if (m_NoHandlerReported.insert(id).second) {
        ZvLog::Debug("no handler yet for protocol : " + std::to_string(id));
    }
}

// Null means that the id is not in the protocol or that Init has not run. An entry that is found
// may still have a null handler, which the caller has to test before calling it, and a size of 0
// stands for a variable length. The pointer refers into the map, so it must not be kept across
// Init or UnInit.
const NetClientMsgObj* NetClientMsg::GetMsgObj(uint16_t id) const {
    auto it = m_RecvDataCallback.find(id);
    return it == m_RecvDataCallback.end() ? nullptr : &it->second;
}

// There is one slot and no queue: a newly parked request overwrites the one before it, and the
// last one wins. The id is stored unchecked; RetrySendCacheProto decides whether it may be sent.
// Param1 to param5 correspond to the layout indexes 0 to 4, so "u32:1" reads param2.
void NetClientMsg::CacheSend(SCLIENT_SERVER_PROTOCOL id, int32_t param1, int32_t param2,
                             int32_t param3, int32_t param4, int32_t param5,
                             const std::string& paramStr) {
    m_CacheProtoID = id;
    m_CacheParam1 = param1;
    m_CacheParam2 = param2;
    m_CacheParam3 = param3;
    m_CacheParam4 = param4;
    m_CacheParam5 = param5;
    m_CacheParamStr = paramStr;
}

// Empties the slot by storing the begin marker of the request ids, which is no request of its own,
// with zero numbers and an empty text.
void NetClientMsg::ResetCacheSend() {
    CacheSend(client_gs_connection_begin, 0, 0, 0, 0, 0, "");
}

// Sends the parked request once the session is valid again. The slot is emptied when the request
// was sent or may not be replayed; in the other cases it keeps its content, so a later call can
// try again.
void NetClientMsg::RetrySendCacheProto() {
    // Without a valid session the parked request is left untouched, as this is the very state it
    // was parked for.
    if (m_NetClient == nullptr || !m_NetClient->CheckSocketValid()) {
        return;
    }
    const ClientMsgRow* row = GetClientMessage(m_CacheProtoID);
    // Covers an id without a row as well as requests in another cache column. A kStoredNotReplayed
    // request, such as the one for rank data, is dropped at this point and not sent, and so it
    // does not block the slot.
    if (row == nullptr || row->m_Cache != CacheColumn::kStored) {
        ResetCacheSend();
        return;
    }
    // The id, numbers and text are copied out of the slot first. The senders take the text by
    // reference and the numbers as a span, so if one of them parked or reset a request during the
    // call, arguments pointing at the members would change under it.
    const SCLIENT_SERVER_PROTOCOL id = m_CacheProtoID;
    const std::array<int32_t, 5> params{m_CacheParam1, m_CacheParam2, m_CacheParam3, m_CacheParam4,
                                        m_CacheParam5};
    const std::string text = m_CacheParamStr;
    // A registered sender goes first, since a body such as "custom" cannot be built from the
    // layout. The last argument of DoRequest is false because the session was checked above, and
    // true would allow the request to be parked again from inside its own replay.
    auto custom = m_CustomSenders.find(id);
    const bool sent = custom != m_CustomSenders.end() && custom->second != nullptr
                          ? custom->second(*m_NetClient, params, text)
                          : m_NetClient->DoRequest(id, params, text, false);
    // A failed send leaves the slot filled, so the request is not lost and the next call repeats
    // it.
    if (sent) {
        ResetCacheSend();
    }
}

// A view of the constant table itself, without a copy; it stays valid for the whole run, before
// Init and after UnInit too.
std::span<const NetClientMsg::ServerMsgRow> NetClientMsg::ServerMessages() {
    return kServerMessages;
}

// The view includes the kNoSender rows, which have an empty sender name and a null body. Code that
// walks the table has to test for them before it uses the body as text.
std::span<const NetClientMsg::ClientMsgRow> NetClientMsg::ClientMessages() {
    return kClientMessages;
}

// Finds the row by position, without a search. Ids start at 1, so id 1 is at index 0 and the last
// id, client_gs_connection_end - 1, is at the last index.
const NetClientMsg::ClientMsgRow* NetClientMsg::GetClientMessage(uint16_t id) {
    // The lower bound matters as much as the upper one: id 0 would give index -1 and read in front
    // of the table.
    if (id < 1 || id >= client_gs_connection_end) {
        return nullptr;
    }
    return &kClientMessages[id - 1];
}

// Turns a body layout into its fields, in the order written. "u8:1 u16:0" gives two fields: a byte
// taken from parameter 1, then a 16-bit number taken from parameter 0, so the order of the body
// need not be that of the parameters. An empty layout succeeds with no fields and describes a
// request without a body. The null body of a kNoSender row must not be passed, as a string_view
// cannot be made from a null pointer.
bool NetClientMsg::ParseBody(std::string_view layout, std::vector<BodyField>& fields) {
    fields.clear();
    while (!layout.empty()) {
        std::size_t end = layout.find(' ');
        std::string_view token = layout.substr(0, end);
        // When no blank is left the rest has to be emptied explicitly: npos + 1 wraps to 0, so
        // substr would return the same text again and the loop would not end. After a trailing
        // blank, end + 1 equals the length, which substr allows and answers with an empty view.
        layout = end == std::string_view::npos ? std::string_view{} : layout.substr(end + 1);
        // Two blanks in a row, or a leading one, give an empty token, which is skipped and not
        // treated as an error.
        if (token.empty()) {
            continue;
        }
        BodyField field{};
        // One bad token fails the whole layout. The fields read before it remain in the vector, so
        // the caller must not use them after a false answer: "u8:0 u64:1" leaves one field behind.
        if (!ParseField(token, field)) {
            return false;
        }
        fields.push_back(field);
    }
    return true;
}

}  // namespace game
