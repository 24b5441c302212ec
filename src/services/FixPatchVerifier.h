#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A hot patch as released: the asset it is for, its version and what the runtime loads.
struct FixPatch {
    std::string m_Name;
    uint32_t m_Version = 0;
    std::vector<uint8_t> m_Payload;
};

// Checks a hot-patch asset against the release public key. A released patch travels in this
// container (integers little-endian):
//   4 bytes   magic "ZVFP"
//   uint8     container format, 1
//   uint8     n, length of the asset name
//   n bytes   the name of the asset the patch is released for ("game.logic.patch"), so a patch
//             cannot be served under the other patch's name
//   uint32    version, at least 1; a patch never replaces one of a higher version
//   uint32    m, payload length
//   m bytes   payload: the bytes handed to the hot-patch runtime
//   64 bytes  Ed25519 signature, made with the release private key, over every byte before it
// An asset of 5 bytes or fewer is a placeholder that carries no patch; it is not a container.
class FixPatchVerifier {
public:
    static constexpr std::size_t PLACEHOLDER_MAX_SIZE = 5;
    static constexpr char MAGIC[] = "ZVFP";
    static constexpr uint8_t FORMAT = 1;
    static constexpr std::size_t SIGNATURE_SIZE = 64;
    static constexpr std::size_t PUBLIC_KEY_SIZE = 32;
    // Magic, format, name length, version and payload length.
    static constexpr std::size_t FIXED_HEADER_SIZE = 4 + 1 + 1 + 4 + 4;

    // The patch when the bytes are a container for `name` signed with the key (64 hexadecimal
    // digits); otherwise nothing, with the reason in `error`.
    static std::optional<FixPatch> Verify(std::string_view name, std::span<const uint8_t> bytes,
                                          std::string_view publicKeyHex, std::string& error);

    // The container's bytes before the signature (what a release tool signs).
    static std::vector<uint8_t> SignedPart(std::string_view name, uint32_t version,
                                           std::span<const uint8_t> payload);
};

}  // namespace game
