/*
 * Generates an Ed25519 key pair in the constructor and signs patch containers with its private
 * half. PublicKeyHex gives the matching public half as text. The layout of the signed bytes comes
 * from FixPatchVerifier, so signer and verifier share one definition of it. The key must exist, as
 * IsValid reports, before anything is signed or exported.
 */
#pragma once
// A release key pair made at run time, and the signed hot-patch containers it makes. No key is
// stored anywhere.
#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "services/FixPatchVerifier.h"

namespace zvtest {

// Each instance has a key pair of its own, so a patch from one signer does not verify under the
// public key of another.
class PatchSigner {
public:
    PatchSigner() : m_Key(nullptr, EVP_PKEY_free) {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
        EVP_PKEY* key = nullptr;
        if (ctx && EVP_PKEY_keygen_init(ctx.get()) == 1 && EVP_PKEY_keygen(ctx.get(), &key) == 1) {
            // m_Key takes ownership here; if a step of the generation fails it stays null.
            m_Key.reset(key);
        }
    }

    bool IsValid() const { return m_Key != nullptr; }

    std::string PublicKeyHex() const {
        uint8_t raw[32];
        size_t size = sizeof raw;
        EVP_PKEY_get_raw_public_key(m_Key.get(), raw, &size);
        std::string hex;
        for (size_t i = 0; i < size; ++i) {
            char buf[3];
            // Two digits and the terminator fill buf: 0x0a gives "0a", so the 32 bytes become 64
            // characters.
            std::snprintf(buf, sizeof buf, "%02x", raw[i]);
            hex += buf;
        }
        return hex;
    }

    std::vector<uint8_t> Sign(std::span<const uint8_t> message) const {
        std::vector<uint8_t> signature(game::FixPatchVerifier::SIGNATURE_SIZE);
        size_t size = signature.size();
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
        // The digest is null because Ed25519 does its own hashing; OpenSSL accepts only the
        // one-shot EVP_DigestSign for it.
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_Key.get());
        EVP_DigestSign(ctx.get(), signature.data(), &size, message.data(), message.size());
        return signature;
    }

    // A complete container: the signed part followed by its signature.
    std::string Patch(const std::string& name, uint32_t version, const std::string& payload) const {
        std::vector<uint8_t> body(payload.begin(), payload.end());
        std::vector<uint8_t> out = game::FixPatchVerifier::SignedPart(name, version, body);
        // Signed before the append below, so the signature covers the signed part and not itself.
        std::vector<uint8_t> signature = Sign(out);
        out.insert(out.end(), signature.begin(), signature.end());
        return std::string(out.begin(), out.end());
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_Key;
};

}  // namespace zvtest
