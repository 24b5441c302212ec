/*
 * Tests how signed patch files are loaded, verified and applied at start-up. A test writes bytes
 * as a package asset, lets the loader fetch both patches asynchronously, and then reads what the
 * patch runtime received and which lines were logged. Each fixture has its own signing key, whose
 * public half is put into the settings, so patches from another signer must fail. The highest
 * applied version is kept in the user folder and survives Restart, which clears only the runtime
 * and the loader. The last tests use the verifier, the version record and the settings directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Config.h"
#include "platform/engine/EngineLog.h"
#include "platform/sdk/PatchRuntime.h"
#include "services/FixPatchVerifier.h"
#include "services/FixPatchVersionRecord.h"
#include "services/Loader.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/PatchSigning.h"

using namespace game;
using platform::engine::EngineLog;
using platform::sdk::PatchRuntime;
using zvtest::PatchSigner;
using zvtest::ScratchFolders;

namespace {

// Kept as an array and not a pointer, because a test uses sizeof on it to find the version inside
// a patch.
constexpr const char kLogic[] = "game.logic.patch";
constexpr const char kCorvex[] = "game.corvex.patch";

class FixPatchTest : public ::testing::Test {
protected:
    // The public key has to be set before a patch is loaded; without one even a correctly signed
    // patch is dropped. A fatal failure here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(m_Signer.IsValid());
        Config::ResetSettings();
        ASSERT_TRUE(Config::SetSetting("FIX_PATCH_PUBLIC_KEY", m_Signer.PublicKeyHex()));
        PatchRuntime::Instance().Reset();
        Loader::Ins().Init();
    }
    // Loads still under way are finished first, so none of them can hand a patch to the runtime
    // after it has been reset.
    void TearDown() override {
        zvtest::PumpUntilIdle();
        Config::ResetSettings();
        PatchRuntime::Instance().Reset();
        Loader::Ins().Init();
    }

    // Serves the bytes as the patch asset and runs the start-up load of both patches.
    void Serve(const std::string& name, const std::string& bytes) {
        m_Folders.Write(std::string("package/") + name, bytes);
    }
    // The two calls only start the loads; pumping until idle carries them through verification and
    // applying, so results can be read on return.
    static void LoadBoth() {
        Loader::Ins().LoadFixPatchGameLogic();
        Loader::Ins().LoadFixPatchGameCorvex();
        EXPECT_TRUE(zvtest::PumpUntilIdle());
    }
    // A new start of the client: the runtime and the loader forget this run's patches.
    static void Restart() {
        PatchRuntime::Instance().Reset();
        Loader::Ins().Init();
    }
    // The payloads as text, in the order the runtime received them. Names and versions are not
    // part of them.
    static std::vector<std::string> Applied() {
        std::vector<std::string> out;
        for (const auto& bytes : PatchRuntime::Instance().Loaded()) {
            out.emplace_back(bytes.begin(), bytes.end());
        }
        return out;
    }
    static int Errors(const std::string& text) {
        return ScratchFolders::ClientLines(EngineLog::Severity::Error, text);
    }
    static int Infos(const std::string& text) {
        return ScratchFolders::ClientLines(EngineLog::Severity::Log, text);
    }
    static int AllErrors() {
        int n = 0;
        for (const auto& line : EngineLog::Instance().Recent()) {
            // The comparison adds 1 for an error line and 0 for any other.
            n += line.severity == EngineLog::Severity::Error;
        }
        return n;
    }

    ScratchFolders m_Folders;
    PatchSigner m_Signer;
};

TEST_F(FixPatchTest, MissingPatchAssetsLeaveTheirInfoLines) {
    LoadBoth();
    EXPECT_EQ(Infos("load fix patch game logic asset async the result is null."), 1);
    EXPECT_EQ(Infos("load fix patch game corvex asset async the result is null."), 1);
    EXPECT_TRUE(Applied().empty());
}

// Files of up to five bytes count as placeholders and are skipped without an error, an empty one
// included. The asset handles must be given back on this path too.
TEST_F(FixPatchTest, PlaceholderOfFiveBytesIsIgnored) {
    Serve(kLogic, "12345");
    Serve(kCorvex, "");
    LoadBoth();
    EXPECT_TRUE(Applied().empty());
    EXPECT_EQ(AllErrors(), 0);
    EXPECT_EQ(platform::assets::AssetSystem::Instance().HeldTotal(), 0) << "handles released";
}

// Six bytes is the first size taken for a patch. These do not form a signed container, so the file
// is dropped with an error and not silently.
TEST_F(FixPatchTest, SixByteUnverifiablePatchIsDropped) {
    Serve(kLogic, "123456");
    LoadBoth();
    EXPECT_TRUE(Applied().empty());
    EXPECT_EQ(Errors("fix patch game.logic.patch dropped: not a signed patch."), 1);
}

TEST_F(FixPatchTest, SignedPatchesAreAppliedOncePerRun) {
    Serve(kLogic, m_Signer.Patch(kLogic, 3, "logic code"));
    Serve(kCorvex, m_Signer.Patch(kCorvex, 1, "corvex code"));
    LoadBoth();
    std::vector<std::string> applied = Applied();
    std::sort(applied.begin(), applied.end());  // the two loads run side by side
    EXPECT_EQ(applied, (std::vector<std::string>{"corvex code", "logic code"}));
    EXPECT_EQ(Infos("fix patch game.logic.patch version 3 applied."), 1);
    EXPECT_EQ(AllErrors(), 0);

    // Loading again in the same run finds the patch already running and only logs that. Two
    // payloads, and not four, show that nothing was applied twice.
    LoadBoth();
    EXPECT_EQ(Applied().size(), 2u) << "the runtime already runs them";
    EXPECT_EQ(Infos("fix patch game.logic.patch is already applied."), 1);
    EXPECT_EQ(platform::assets::AssetSystem::Instance().HeldTotal(), 0);
}

// Each case breaks one thing in an otherwise valid patch and expects the log line that names the
// reason. Nothing is applied in any round, so no later case is answered with "already applied".
TEST_F(FixPatchTest, PatchesThatFailVerificationAreDroppedWithTheirLine) {
    PatchSigner stranger;
    std::string good = m_Signer.Patch(kLogic, 2, "logic code");
    std::string tamperedPayload = good;
    // The last 64 bytes are the signature, so this is the last byte of the payload.
    tamperedPayload[tamperedPayload.size() - 64 - 1] ^= 0x01;
    std::string tamperedVersion = good;
    // The version follows four leading bytes, two single bytes and the name. With the 16
    // characters of the logic name that is position 22; sizeof also counts the closing zero, hence
    // the 1 taken off.
    tamperedVersion[4 + 1 + 1 + sizeof(kLogic) - 1] ^= 0x10;  // first version byte
    std::string tamperedSignature = good;
    tamperedSignature.back() ^= 0x80;
    struct Case {
        std::string bytes;
        std::string error;
    };
    // One byte too few or too many moves the 64-byte window at the end, so the signature no longer
    // matches. The patch for the other asset and the one with version 0 are signed with the right
    // key, so they fail for their content and not for the signature. The last case changes the
    // four leading bytes, and the file is not taken for a patch at all.
    const std::vector<Case> cases = {
        {tamperedPayload, "the signature does not verify"},
        {tamperedVersion, "the signature does not verify"},
        {tamperedSignature, "the signature does not verify"},
        {good.substr(0, good.size() - 1), "the signature does not verify"},
        {good + "x", "the signature does not verify"},
        {stranger.Patch(kLogic, 2, "logic code"), "the signature does not verify"},
        {m_Signer.Patch(kCorvex, 2, "corvex code"), "it is released for another asset"},
        {m_Signer.Patch(kLogic, 0, "logic code"), "the container is malformed"},
        {"ZVFQ" + good.substr(4), "not a signed patch"},
    };
    for (const Case& c : cases) {
        // Several cases share the same error text, so the log is emptied to count only the line of
        // this round.
        EngineLog::Instance().ClearRecent();
        Serve(kLogic, c.bytes);
        Loader::Ins().LoadFixPatchGameLogic();
        ASSERT_TRUE(zvtest::PumpUntilIdle());
        EXPECT_TRUE(Applied().empty()) << c.error;
        EXPECT_EQ(Errors("fix patch game.logic.patch dropped: " + c.error + "."), 1) << c.error;
    }
}

TEST_F(FixPatchTest, WithoutAReleaseKeyNoPatchVerifies) {
    // Removes the key that SetUp stored; the patch itself is properly signed.
    Config::ResetSettings();
    Serve(kLogic, m_Signer.Patch(kLogic, 1, "logic code"));
    LoadBoth();
    EXPECT_TRUE(Applied().empty());
    EXPECT_EQ(Errors("fix patch game.logic.patch dropped: no release public key is set."), 1);
}

// The record moves from 5 to 6 along the way. Version 4 is refused while 5 is running and again
// after a restart, 5 itself may be applied again, and 6 is accepted and becomes the new lower
// limit.
TEST_F(FixPatchTest, AnOlderVersionIsRefusedInTheRunAndAfterARestart) {
    Serve(kLogic, m_Signer.Patch(kLogic, 5, "v5"));
    LoadBoth();
    ASSERT_EQ(Applied(), (std::vector<std::string>{"v5"}));

    Serve(kLogic, m_Signer.Patch(kLogic, 4, "v4"));
    LoadBoth();
    EXPECT_EQ(Errors("fix patch game.logic.patch dropped: version 4 is older than version 5."), 1);

    Restart();
    LoadBoth();
    EXPECT_TRUE(Applied().empty()) << "the applied version outlives the run";
    // The log is not cleared in between, so the second refusal brings the count to 2.
    EXPECT_EQ(Errors("fix patch game.logic.patch dropped: version 4 is older than version 5."), 2);

    // No restart is needed here: version 4 was refused, so the runtime holds nothing in this run
    // yet.
    Serve(kLogic, m_Signer.Patch(kLogic, 5, "v5"));
    LoadBoth();
    EXPECT_EQ(Applied(), (std::vector<std::string>{"v5"})) << "the same version applies each run";

    Restart();
    Serve(kLogic, m_Signer.Patch(kLogic, 6, "v6"));
    LoadBoth();
    EXPECT_EQ(Applied(), (std::vector<std::string>{"v6"}));
    EXPECT_EQ(FixPatchVersionRecord::OfUserData().Get(kLogic), 6u);
    // A patch that was never applied reads as version 0, which is below every version a patch can
    // validly carry.
    EXPECT_EQ(FixPatchVersionRecord::OfUserData().Get(kCorvex), 0u);
}

TEST_F(FixPatchTest, ContainerRoundTripsAndNoCutVerifies) {
    std::string patch = m_Signer.Patch(kLogic, 7, "payload");
    std::vector<uint8_t> bytes(patch.begin(), patch.end());
    std::string error;
    auto read = FixPatchVerifier::Verify(kLogic, bytes, m_Signer.PublicKeyHex(), error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->m_Name, kLogic);
    EXPECT_EQ(read->m_Version, 7u);
    EXPECT_EQ(std::string(read->m_Payload.begin(), read->m_Payload.end()), "payload");
    // Tries every shorter length, from no bytes at all to one byte missing. None may verify, and
    // none may make the reader run past the end of what it was given.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_FALSE(FixPatchVerifier::Verify(kLogic, part, m_Signer.PublicKeyHex(), error)) << cut;
    }
}

// An unreadable file counts as having no versions, so reading gives 0 and raising still works.
// Raise also returns true for a lower version, so its result does not tell whether the number
// changed: after 2 and then 1 the record holds 2.
TEST_F(FixPatchTest, DamagedVersionRecordIsReportedAndReadAsEmpty) {
    std::string path = m_Folders.Write("user/fix_patch_versions.json", "{not json");
    FixPatchVersionRecord record(path);
    EXPECT_EQ(record.Get(kLogic), 0u);
    EXPECT_GE(ScratchFolders::ErrorsContaining("fix patch version record is damaged"), 1);
    EXPECT_TRUE(record.Raise(kLogic, 2));
    EXPECT_TRUE(record.Raise(kLogic, 1));
    EXPECT_EQ(record.Get(kLogic), 2u) << "never lowered";
}

// Looks at the files in the source tree and not at the scratch folders. The bundled patches must
// stay within the placeholder size, so a client started with them applies nothing and logs no
// error.
TEST_F(FixPatchTest, BundledDataCarriesPlaceholdersAndAWellFormedKeySetting) {
    for (const char* name : {kLogic, kCorvex}) {
        std::string path = std::string(ZV_SOURCE_DIR) + "/data/" + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_LE(std::filesystem::file_size(path), FixPatchVerifier::PLACEHOLDER_MAX_SIZE);
    }
    // Replaces the test key with the deployment's own settings; TearDown resets them again.
    ASSERT_TRUE(Config::LoadDeploymentSettings(std::string(ZV_SOURCE_DIR) + "/" +
                                               Config::DEPLOYMENT_SETTINGS_FILE));
    std::string key = Config::GetFIX_PATCH_PUBLIC_KEY();
    EXPECT_TRUE(key.empty() || key.size() == 64) << key;
}

// A refused value leaves the previous one in place. After 63 digits and after a letter outside the
// hex range, the setting still holds the 64 capital A's, with their case unchanged.
TEST_F(FixPatchTest, KeySettingMustBeEmptyOrSixtyFourHexDigits) {
    EXPECT_TRUE(Config::SetSetting("FIX_PATCH_PUBLIC_KEY", ""));
    EXPECT_TRUE(Config::SetSetting("FIX_PATCH_PUBLIC_KEY", std::string(64, 'A')));
    EXPECT_FALSE(Config::SetSetting("FIX_PATCH_PUBLIC_KEY", std::string(63, 'a')));
    EXPECT_FALSE(Config::SetSetting("FIX_PATCH_PUBLIC_KEY", std::string(64, 'g')));
    EXPECT_EQ(Config::GetFIX_PATCH_PUBLIC_KEY(), std::string(64, 'A'));
}

}  // namespace
