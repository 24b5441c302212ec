#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game {

class BinaryReader;

// The card store: the player's owned cards with their levels, copies and skin in use, the ten
// decks of ten cards and the deck in use, the owned pets, machines and card skins with their
// "seen" flags, and the values the card windows derive from them and the tables. It decodes the
// card part of the login sync, applies the single-item updates that follow, checks the card
// windows' requests against the client-side rules (a numbered error for each refusal) and sends
// them, and keeps the model paths of the deck in use for the asset preloader.
class CardData {
public:
    static constexpr int32_t BATTLE_CARD_COUNT = 10;
    static constexpr int32_t BATTLE_CARD_GROUP_COUNT = 10;
    // A deck name fits the 9-byte wire field with its terminating zero.
    static constexpr int32_t BATTLE_CARD_NAME_SIZE = 9;

    // The refusals of the requests, numbers of the error language file.
    static constexpr int32_t kErrNoCard = 1;
    static constexpr int32_t kErrBadSlot = 2;
    static constexpr int32_t kErrCardInDeck = 3;
    static constexpr int32_t kErrMaxLevel = 5;
    static constexpr int32_t kErrNoMoney = 6;
    static constexpr int32_t kErrNoCopies = 7;
    static constexpr int32_t kErrBadDeck = 11;
    static constexpr int32_t kErrCardNotOwned = 105;

    struct CardInfo {
        int32_t m_CardID = 0;
        // A card at level 0 counts as not owned for skin changes and quality counts.
        int32_t m_Level = 0;
        // 0: the default look.
        int32_t m_UseSkinID = 0;
        int32_t m_HaveCount = 0;
    };
    struct PetInfo {
        int32_t m_PetID = 0;
        int32_t m_Count = 0;
        bool m_NoticeFinish = false;
    };
    struct MachineInfo {
        int32_t m_MachineID = 0;
        // The machine's level follows from its copies.
        int32_t m_Count = 0;
        bool m_NoticeFinish = false;
    };
    struct CardSkinInfo {
        int32_t m_SkinID = 0;
        int32_t m_Count = 0;
        bool m_NoticeFinish = false;
    };
    struct BattleCardList {
        // Card id per slot, 0 for an empty slot.
        std::array<int32_t, BATTLE_CARD_COUNT> m_CardIDs{};
        // At most 8 UTF-8 bytes.
        std::string m_Name;
    };

    // Back to the empty state between logins: no cards, pets, machines or skins, ten empty
    // unnamed decks. The deck in use, the sort type, the pet and machine in use and the skin
    // notice flag keep their values.
    void ClearData();

    // Updates from the game server.
    // The card part of the login sync: the sections of the body of length n, then the follow-up
    // (the preload list in the lobby, the match groups elsewhere).
    void UpdateAllCardData(BinaryReader& reader, int32_t n);
    // Creates the card when absent and sets all four fields.
    void UpdateCardInfo(int32_t cardID, int32_t level, int32_t useSkinID, int32_t haveCount);
    // Deck and slot 1 to 10; other numbers change nothing.
    void UpdateBattleGroupCard(int32_t groupIndex, int32_t cardIndex, int32_t cardID);
    void UpdatePetInfo(int32_t petID, int32_t count, int32_t noticeFinish);
    void UpdateMachineInfo(int32_t machineID, int32_t count, int32_t noticeFinish);
    // Also marks the skin notices for rebuilding.
    void UpdateCardSkinInfo(int32_t skinID, int32_t count, int32_t noticeFinish);
    // An owned pet (machine) is marked seen and its notice event fires; others change nothing.
    void OnPetFinishNotice(int32_t petID);
    void OnMachineFinishNotice(int32_t machineID);

    // Queries.
    const CardInfo* GetCardInfo(int32_t cardID) const;
    const std::map<int32_t, CardInfo>& GetOwnedCardList() const { return m_CardList; }
    const PetInfo* GetPetInfo(int32_t petID) const;
    const MachineInfo* GetMachineInfo(int32_t machineID) const;
    const CardSkinInfo* GetCardSkinInfo(int32_t skinID) const;
    // The deck in use; a deck number outside 1 to 10 falls back to deck 1, which the server is
    // told.
    const BattleCardList& GetUseBattleCardList();
    // "" for a deck number outside 1 to 10.
    std::string GetBattleCardGroupName(int32_t groupIndex) const;
    bool CheckBattleCardFull();
    // 1-based slot of the card in the deck in use; 0 when absent or the deck number is invalid.
    int32_t GetBattleCardIndex(int32_t cardID) const;
    // First empty 1-based slot of the deck in use; 0 when full or the deck number is invalid.
    int32_t GetNotUseBattleCardIndex() const;
    bool IsShowPetNotice() const;
    bool IsShowMachineNotice() const;
    // The card has an owned skin not yet seen.
    bool IsShowCardSkinNotice(int32_t cardID);
    // Whether the card may be levelled up; a refusal shows its error only when showMsg is set.
    bool CanUpLvCard(int32_t cardID, bool checkMoney, bool showMsg) const;

    // Requests; a refusal shows its error and sends nothing.
    void RequestUpCardLevel(int32_t cardID);
    // Puts the card into the slot of the deck in use, or empties the slot with card 0.
    void RequestChangeBattleCard(int32_t cardID, int32_t cardIndex);
    void RequestChangeUseCardGroup(int32_t groupIndex);
    void SetBattleCardGroupName(int32_t groupIndex, const std::string& name);
    // Skin 0 asks for the default look.
    void ChangeUseCardSkin(int32_t cardID, int32_t skinID);

    // Rebuilds the model paths of the deck in use for the asset preloader.
    void OnCardDataChange();

    // Values of the cards and the tables.
    // At least 1.
    int32_t GetCardSkillLevel(int32_t cardID, int32_t skillIndex, int32_t cardLevel) const;
    // "" when the skill has no row; a skill level of 0 or less follows from the card level.
    std::string GetCardSkillDesc(int32_t cardID, int32_t skillIndex, int32_t cardLevel,
                                 int32_t skillLevel) const;
    // 100 / attack speed with two decimals, or "".
    std::string GetAttackInterval(int32_t cardID) const;
    // Quality 0: over every owned card.
    int32_t GetMaxCardLv(int32_t quality) const;
    int32_t GetQualityCardCount(int32_t quality) const;
    int32_t GetBattleGroupCardQualityCount(int32_t quality);
    int32_t GetTotalCardLife() const;
    int32_t GetTowerLife() const;
    // Builds the collection list once, then orders it: sort type 0 by quality, any other by
    // occupation; the same type twice sorts once.
    void SortCardList(int32_t sortType);
    // Negative when a comes first: the larger key first.
    static int32_t _fnSortCardListQuality(int32_t a, int32_t b);
    static int32_t _fnSortCardListOcc(int32_t a, int32_t b);
    // False when the current season has not yet unlocked the card.
    bool IsUnlockCardBySeasonIndex(int32_t cardID) const;
    // Puts in place of each locked card the first of its replacements the list does not hold.
    void TryReplaceListCardBySeasonUnlockCheck(std::vector<int32_t>& cardIDs) const;
    // 0 when the machine is not owned.
    int32_t GetMachineLevel(int32_t machineID) const;
    // The skin whose row names the card and the model template; 0 when none.
    int32_t GetCardSkinID(int32_t cardID, int32_t npcTemplateID) const;

    std::map<int32_t, CardInfo> m_CardList;
    // Deck n (1 to 10) is element n - 1.
    std::array<BattleCardList, BATTLE_CARD_GROUP_COUNT> m_BattleCardGroups;
    int32_t m_UseBattleCardGroup = 1;
    int32_t m_SortType = 0;
    std::vector<int32_t> m_AllCardSortList;
    int32_t m_UsePetID = 0;
    std::map<int32_t, PetInfo> m_PetInfos;
    int32_t m_UseMachineID = 0;
    std::map<int32_t, MachineInfo> m_MachineInfos;
    std::map<int32_t, CardSkinInfo> m_CardSkinInfos;
    // Cards with an unseen skin, rebuilt on demand.
    std::vector<int32_t> m_CardSkinNoticeIDs;
    bool _cardSkinNoticeChange = false;
    // Model paths of the deck in use, also handed to the home scene's card display.
    std::vector<std::string> m_CurUseCardRes;

private:
    bool ReadSection(uint8_t type, BinaryReader& payload);
    bool IsValidGroup(int32_t groupIndex) const;
};

}  // namespace game
