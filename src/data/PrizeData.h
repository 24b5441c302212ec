#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class NetUtil;

// The mailbox store: the player's mails with their attachments as the server sent them one
// message each, kept in display order, with one change event once a series of changes has
// settled, the mails' left times, the red dot, and the claim and delete requests.
class PrizeData {
public:
    // One mail. Records come from their pool and keep their last use until Reset.
    struct PrizeInfo {
        uint32_t m_PrizeID = 0;
        std::string m_Title;
        std::string m_Desc;
        bool m_IsGetPresent = false;
        int32_t m_Money = 0;
        int32_t m_Gold = 0;
        // Unix seconds in server time.
        int32_t m_SendTime = 0;
        // Attachment k is (m_DropTypes[k], m_DropIDs[k], m_DropCounts[k]).
        std::vector<int32_t> m_DropTypes;
        std::vector<int32_t> m_DropIDs;
        std::vector<int32_t> m_DropCounts;

        void Reset();
    };

    // A mail lives this long after it was sent: claimed / not claimed.
    static constexpr int32_t kClaimedLifeSeconds = 259200;
    static constexpr int32_t kUnclaimedLifeSeconds = 604800;
    static constexpr float kDataChangeEvtDelay = 0.1f;
    static constexpr int32_t kNextRequestSeconds = 60;
    // A mail message's bytes besides its text and attachments: id, size, mail id, fixed fields.
    static constexpr int32_t kFixedMessageBytes = 56;
    static constexpr int32_t kAttachmentBytes = 7;

    PrizeData() = default;
    ~PrizeData();
    PrizeData(const PrizeData&) = delete;
    PrizeData& operator=(const PrizeData&) = delete;

    // Empties the mailbox; the login notice and a pending change event stay.
    void ClearData();
    // Empties the mailbox and asks the server for every mail again; every call sends.
    void RequestPrizeList();
    // Decodes one mail from the shared reader, standing after its mail id, given the size of its
    // whole message. A mail whose size does not add up is dropped with a console line.
    void UpdatePrize(uint32_t prizeID, NetUtil& net, int32_t size);
    // Marks the mails of the id claimed.
    void SetPrizeGetPresent(uint32_t prizeID);
    // Counts the change event down by the gathered frame time, in seconds.
    void FrameLoop(float deltaTime);
    // Unclaimed first, newer first, then the lower id; sorted again after a clear or a claim.
    const std::vector<std::unique_ptr<PrizeInfo>>& GetPrizeArray();
    // The first listed mail of the id, or null.
    PrizeInfo* GetPrize(uint32_t prizeID);
    // Requests to claim one mail's attachments, all of them (0) and to delete the mails;
    // parked while the session is down.
    void GetPrizePresent(uint32_t prizeID);
    void GetAllPresent();
    void RemoveAllPrize();
    // Seconds before the mail expires, at the world's server time; 0 once it has.
    int32_t GetLeftTime(int32_t sendTime, bool isGetPresent) const;
    bool IsShowPrizeRed() const;

    // The server announced mail that the list does not show yet.
    bool m_HaveNewMsg = false;
    // Unclaimed mail counts for the red dot until the mailbox window first opens.
    bool m_LoginNotice = true;
    std::vector<std::unique_ptr<PrizeInfo>> m_PrizeArray;
    // Local Unix time of the last list request plus 60 s.
    int32_t m_NextRequestTime = 0;
    bool _isSort = false;
    // Seconds until the change event; 0: none pending.
    float _dataChangeEvtTime = 0.0f;

private:
    void ReturnAll();
};

}  // namespace game
