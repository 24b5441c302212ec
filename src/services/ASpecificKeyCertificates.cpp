/*
 * Compares the public key inside a DER certificate with a pinned key, as hexadecimal text.
 * ValidateCertificate gets the text from GetPublicKeyString, where an empty result stands for
 * failure and never matches.
 */
#include "services/ASpecificKeyCertificates.h"

#include <openssl/x509.h>

#include "core/Config.h"

namespace game {

ASpecificKeyCertificates::ASpecificKeyCertificates()
    : m_PinnedPublicKey(Config::ASPECIFIC_KEY_CERTIFICATES_PUBLIC_KEY) {}

ASpecificKeyCertificates::ASpecificKeyCertificates(std::string pinnedPublicKey)
    : m_PinnedPublicKey(std::move(pinnedPublicKey)) {}

bool ASpecificKeyCertificates::ValidateCertificate(
    const std::vector<uint8_t>& certificateData) const {
    if (m_PinnedPublicKey.empty()) {
        return false;
    }
    std::string key = GetPublicKeyString(certificateData);
    return !key.empty() && key == m_PinnedPublicKey;
}

std::string ASpecificKeyCertificates::GetPublicKeyString(
    const std::vector<uint8_t>& certificateData) {
    if (certificateData.empty()) {
        return {};
    }
    const unsigned char* cursor = certificateData.data();
    // d2i_X509 advances the pointer it is given, hence the separate cursor. The certificate it
    // returns is owned here and must be freed.
    X509* certificate = d2i_X509(nullptr, &cursor, static_cast<long>(certificateData.size()));
    if (certificate == nullptr) {
        return {};
    }
    std::string hex;
    // The bit string belongs to the certificate, so it must be read before X509_free.
    if (const ASN1_BIT_STRING* bits = X509_get0_pubkey_bitstr(certificate)) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        const unsigned char* data = ASN1_STRING_get0_data(bits);
        int length = ASN1_STRING_length(bits);
        for (int i = 0; i < length; ++i) {
            // High half first: the byte 0x3A becomes "3A".
            hex += kDigits[data[i] >> 4];
            hex += kDigits[data[i] & 15];
        }
    }
    X509_free(certificate);
    return hex;
}

}  // namespace game
