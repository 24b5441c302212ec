/*
 * Checks a signed patch container and unpacks it, and builds the same layout for signing. Verify
 * works from the outside in: key, minimum size and magic, signature, and then the fields, so
 * parsing starts on bytes the key has vouched for. SignedPart writes the fields in the order
 * Verify reads them; a change of layout has to be made in both, along with FIXED_HEADER_SIZE. No
 * state is kept between calls.
 */
#include "services/FixPatchVerifier.h"

#include <cstring>

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace game {

namespace {

// Turns two digits into one byte, in either letter case: "1f" gives 1 * 16 + 15 = 31. On a bad
// digit the key is left partly filled, so the caller must not use it after false.
bool ParseHexKey(std::string_view hex, std::vector<uint8_t>& key) {
    if (hex.size() != FixPatchVerifier::PUBLIC_KEY_SIZE * 2) {
        return false;
    }
    auto digit = [](char ch) -> int {
        if (ch >= '0' && ch <= '9')
            return ch - '0';
        if (ch >= 'a' && ch <= 'f')
            return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F')
            return ch - 'A' + 10;
        return -1;
    };
    key.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]);
        int lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        key.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

// Ed25519 does its own hashing, so no digest is named and the message is passed in a single call.
// The smart pointers free the OpenSSL objects on each return path.
bool SignatureVerifies(const std::vector<uint8_t>& key, std::span<const uint8_t> message,
                       std::span<const uint8_t> signature) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!pkey || !ctx ||
        EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
        return false;
    }
    // OpenSSL gives 1 for a match and 0 or a negative number otherwise, so the result must be
    // compared with 1 and not taken as a truth value.
    return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(),
                            message.size()) == 1;
}

// Lowest byte first: 01 02 00 00 gives 1 + 2 * 256 = 513. There is no bounds check, so the caller
// must ensure four bytes from `at`. The casts come before the shifts because a byte of 0x80 or
// more shifted by 24 would not fit a signed int.
uint32_t ReadU32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

void WriteU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

}  // namespace

// Sizes the buffer for magic, format, name length and name, then appends the rest. With a 3-byte
// name the version starts at offset 9, the payload length at 13 and the payload at 17.
std::vector<uint8_t> FixPatchVerifier::SignedPart(std::string_view name, uint32_t version,
                                                  std::span<const uint8_t> payload) {
    // The name's length is one byte; a longer name cannot be signed.
    if (name.size() > 0xFF) {
        return {};
    }
    std::vector<uint8_t> out(4 + 2 + name.size());
    std::memcpy(out.data(), MAGIC, 4);
    out[4] = FORMAT;
    out[5] = static_cast<uint8_t>(name.size());
    std::memcpy(out.data() + 6, name.data(), name.size());
    WriteU32(out, version);
    WriteU32(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::optional<FixPatch> FixPatchVerifier::Verify(std::string_view name,
                                                 std::span<const uint8_t> bytes,
                                                 std::string_view publicKeyHex,
                                                 std::string& error) {
    if (publicKeyHex.empty()) {
        error = "no release public key is set";
        return std::nullopt;
    }
    std::vector<uint8_t> key;
    if (!ParseHexKey(publicKeyHex, key)) {
        error = "the release public key is not 64 hexadecimal digits";
        return std::nullopt;
    }
    // At least 14 + 64 = 78 bytes are needed. The size is tested first, so the magic comparison,
    // the split before the signature and the reads of message[4] and message[5] stay inside the
    // data.
    if (bytes.size() < FIXED_HEADER_SIZE + SIGNATURE_SIZE ||
        !std::equal(MAGIC, MAGIC + 4, bytes.begin())) {
        error = "not a signed patch";
        return std::nullopt;
    }
    // Nothing of the container is read before the signature holds.
    std::span<const uint8_t> message = bytes.first(bytes.size() - SIGNATURE_SIZE);
    if (!SignatureVerifies(key, message, bytes.last(SIGNATURE_SIZE))) {
        error = "the signature does not verify";
        return std::nullopt;
    }
    std::size_t nameSize = message[5];
    // The header must hold the stated name as well, which keeps both ReadU32 calls below in range.
    if (message[4] != FORMAT || message.size() < FIXED_HEADER_SIZE + nameSize) {
        error = "the container is malformed";
        return std::nullopt;
    }
    std::size_t at = 6;
    FixPatch patch;
    patch.m_Name.assign(message.begin() + at, message.begin() + at + nameSize);
    at += nameSize;
    patch.m_Version = ReadU32(message, at);
    uint32_t payloadSize = ReadU32(message, at + 4);
    at += 8;
    // `at` is now 14 plus the name length, which the check above allows, so the subtraction cannot
    // wrap. The payload must fill the message exactly: 20 bytes with a 3-byte name leave 20 - 17 =
    // 3.
    if (patch.m_Version == 0 || message.size() - at != payloadSize) {
        error = "the container is malformed";
        return std::nullopt;
    }
    if (patch.m_Name != name) {
        error = "it is released for another asset";
        return std::nullopt;
    }
    patch.m_Payload.assign(message.begin() + at, message.end());
    return patch;
}

}  // namespace game
