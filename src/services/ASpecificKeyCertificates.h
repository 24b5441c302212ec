#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The pinned-key check of a request's server certificate: accepts only a certificate whose
// public key, written as upper-case hexadecimal text, equals the pinned key. It comes on top of
// the standard chain and host-name verification, never in place of it.
class ASpecificKeyCertificates {
public:
    // The pinned key defaults to Config::ASPECIFIC_KEY_CERTIFICATES_PUBLIC_KEY.
    ASpecificKeyCertificates();
    explicit ASpecificKeyCertificates(std::string pinnedPublicKey);

    // certificateData: the certificate in DER encoding. Refuses when no key is pinned or the
    // certificate has no readable public key.
    bool ValidateCertificate(const std::vector<uint8_t>& certificateData) const;

    // The public key of a DER certificate as upper-case hexadecimal text (the bits of the
    // certificate's subject public key); empty when it cannot be read.
    static std::string GetPublicKeyString(const std::vector<uint8_t>& certificateData);

private:
    std::string m_PinnedPublicKey;
};

}  // namespace game
