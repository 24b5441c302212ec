#pragma once

namespace game {

// The client of the version server. Holds the flags of the product-check answer that the rest of
// the client reads.
class NetUpdate {
public:
    // The live client; null while there is none.
    static NetUpdate* Ins() { return _Ins; }

    // Becomes the single instance (an earlier one is reported and replaced).
    NetUpdate();
    ~NetUpdate();
    NetUpdate(const NetUpdate&) = delete;
    NetUpdate& operator=(const NetUpdate&) = delete;

    // Payment is open.
    bool m_IsIOSRedeem = false;
    // Review mode.
    bool m_IsAudit = false;

private:
    static NetUpdate* _Ins;
};

}  // namespace game
