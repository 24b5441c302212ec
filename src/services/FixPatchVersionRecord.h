#pragma once
#include <cstdint>
#include <string>

namespace game {

// The highest version of each hot patch this installation has applied, kept in a JSON file in
// the user data folder so that an older signed patch served on a later start cannot replace a
// newer one. A missing file holds nothing; a damaged one is reported and read as empty.
class FixPatchVersionRecord {
public:
    static constexpr const char FILE_NAME[] = "fix_patch_versions.json";

    // The record of the user data folder.
    static FixPatchVersionRecord OfUserData();
    explicit FixPatchVersionRecord(std::string path) : m_Path(std::move(path)) {}

    // 0 when the patch was never applied.
    uint32_t Get(const std::string& name) const;
    // Raises the recorded version (never lowers it); the file is replaced atomically. False,
    // with an error line, when it cannot be written.
    bool Raise(const std::string& name, uint32_t version) const;

private:
    std::string m_Path;
};

}  // namespace game
