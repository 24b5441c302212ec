// Messages per second of a running battle through the game-server client: the bundled battle's
// in-battle payloads (tests/fixtures/battle_stream.txt) repeated to a few thousand messages,
// framed and scrambled as the server sends them; each frame is decoded and its messages
// dispatched through the message table into the battle store and the world. Two floors decode
// the same bytes: one with the frame codec alone, and one that also splits each payload into its
// messages by id and length, as any dispatch must before a handler runs, from a plain array of
// lengths. The program prints the times per message, the dispatch's time as a multiple of each
// floor, and the heap allocations per message of a dispatch pass after a warm-up pass (target:
// none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "msg/NetClientMsgGroups.h"
#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/ByteStream.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/TcpEnDecode.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Task.h"
#include "support/CountingAllocator.h"
#include "support/TimeReporter.h"
#include "world/World.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kRole = 42;
constexpr uint32_t kRecvValue = 0x11223344u;
constexpr uint32_t kSendValue = 0x55667788u;
// The in-battle part is repeated this many times.
constexpr int kRepeats = 150;

Bytes SourceFile(const std::string& relative) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The payloads of the recorded battle after the login's card sync.
std::vector<Bytes> BattlePayloads() {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/tests/fixtures/battle_stream.txt");
    std::vector<Bytes> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        int frame = 0;
        long ms = 0;
        fields >> frame >> ms;
        std::string hex;
        std::string word;
        while (fields >> word) {
            hex += word;
        }
        Bytes payload;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            payload.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        }
        if (frame > 0) {
            out.push_back(std::move(payload));
        }
    }
    return out;
}

// The messages of a payload, counted by walking their ids and sizes through the table.
std::size_t CountMessages(const game::NetClientMsg& table, const Bytes& payload) {
    std::size_t count = 0;
    for (std::size_t p = 0; p + 2 <= payload.size(); ++count) {
        const auto id = static_cast<uint16_t>(payload[p] | payload[p + 1] << 8);
        const game::NetClientMsgObj* obj = table.GetMsgObj(id);
        std::size_t size = obj != nullptr ? obj->m_Size : 0;
        if (size == 0) {
            size = static_cast<std::size_t>(payload[p + 2] | payload[p + 3] << 8);
        }
        p += size;
    }
    return count;
}

// The client with its world, stores and the bundled card tables, and the recorded battle framed
// and scrambled once: the key frame first, then one frame per payload.
struct Rig {
    Rig() {
        game::ZvLog::DEBUG_LEVEL = game::DebugLevel::none;
        config = std::make_unique<game::ConfigManager>();
        config->m_Configs = std::make_unique<game::ConfigExport>();
        game::ConfigExport& c = *config->m_Configs;
        c.LoadCardSetting("CardSetting.bytes", SourceFile("data/tables/CardSetting.bytes"));
        c.LoadCardGroup("CardGroup.bytes", SourceFile("data/tables/CardGroup.bytes"));
        c.LoadConfigSetting("ConfigSetting.bytes", SourceFile("data/tables/ConfigSetting.bytes"));
        c.LoadNpcTemplate("NpcTemplate.bytes", SourceFile("data/tables/NpcTemplate.bytes"));
        world = std::make_unique<game::World>();
        world->m_ClientPlayerID = kRole;
        world->m_ClientMapID = 101;
        data = std::make_unique<game::DataManager>();
        data->Init();
        // The handlers, as the application installs them.
        game::NetClientMsg::SetGroupRegistrar(&game::RegisterNetClientMsgGroups);
        client = std::make_unique<game::NetClient>();
        client->Init();

        game::TcpEnDecode sender(nullptr);
        sender.UseWorkingKeys(game::TcpEnDecode::GetEncryptKey(kSendValue),
                              game::TcpEnDecode::GetEncryptKey(kRecvValue));
        game::ByteStream encoded;
        game::BinaryWriter bw(encoded);
        const auto keyFrame = game::TcpEnDecode::MakeKeyFrame(kRecvValue, kSendValue);
        wire.assign(keyFrame.begin(), keyFrame.end());
        for (uint32_t id = 0; id < lengths.size(); ++id) {
            if (const auto* obj = client->m_NetClientMsg->GetMsgObj(static_cast<uint16_t>(id))) {
                lengths[id] = static_cast<uint16_t>(obj->m_Size);
            }
        }
        const std::vector<Bytes> battle = BattlePayloads();
        for (int r = 0; r < kRepeats; ++r) {
            for (const Bytes& payload : battle) {
                sender.Encode(bw, payload);
                const auto& frame = encoded.Bytes();
                wire.insert(wire.end(), frame.begin(), frame.end());
                messages += CountMessages(*client->m_NetClientMsg, payload);
                ++frames;
            }
        }
    }
    ~Rig() {
        client->UnInit();
        client.reset();
        data.reset();
        world->UnInit();
        world.reset();
    }

    // Decodes the whole wire from its key frame on, handing each payload to deliver. The codec
    // and its stream stay from pass to pass, as a connection's do from read to read.
    template <class Deliver>
    std::size_t DecodeAll(Deliver&& deliver) {
        receiver.ResetConnectKey();
        stream.Clear();
        stream.Write(wire);
        stream.SetPosition(0);
        game::BinaryReader br(stream);
        std::size_t delivered = 0;
        receiver.Decode(br, [&](std::vector<uint8_t>&& payload) {
            ++delivered;
            deliver(payload);
        });
        return delivered;
    }

    // The fixed length of each message id, 0 for a message that carries its own; what the split
    // floor reads in place of the message table.
    std::vector<uint16_t> lengths = std::vector<uint16_t>(65536, 0);
    game::TcpEnDecode receiver{nullptr};
    game::ByteStream stream;
    std::unique_ptr<game::ConfigManager> config;
    std::unique_ptr<game::World> world;
    std::unique_ptr<game::DataManager> data;
    std::unique_ptr<game::NetClient> client;
    Bytes wire;
    std::size_t messages = 0;
    std::size_t frames = 0;
};

std::unique_ptr<Rig> g_Rig;

Rig& TheRig() {
    if (!g_Rig) {
        g_Rig = std::make_unique<Rig>();
    }
    return *g_Rig;
}

double g_AllocationsPerMessage = -1;

void BM_BattleDispatch(benchmark::State& state) {
    Rig& rig = TheRig();
    game::NetClient& client = *rig.client;
    auto dispatch = [&client](const std::vector<uint8_t>& payload) {
        client.ProcessPacket(payload);
    };
    // A warm-up pass, then one counted pass.
    rig.DecodeAll(dispatch);
    const uint64_t before = zvbench::AllocationCount();
    rig.DecodeAll(dispatch);
    g_AllocationsPerMessage = static_cast<double>(zvbench::AllocationCount() - before) /
                              static_cast<double>(rig.messages);
    for (auto _ : state) {
        if (rig.DecodeAll(dispatch) != rig.frames) {
            state.SkipWithError("frames lost");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(rig.messages) * state.iterations());
}
BENCHMARK(BM_BattleDispatch);

void BM_FrameCodecFloor(benchmark::State& state) {
    Rig& rig = TheRig();
    auto keep = [](const std::vector<uint8_t>& payload) {
        benchmark::DoNotOptimize(payload.data());
    };
    for (auto _ : state) {
        if (rig.DecodeAll(keep) != rig.frames) {
            state.SkipWithError("frames lost");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(rig.messages) * state.iterations());
}
BENCHMARK(BM_FrameCodecFloor);

void BM_CodecAndSplitFloor(benchmark::State& state) {
    Rig& rig = TheRig();
    const uint16_t* lengths = rig.lengths.data();
    std::size_t messages = 0;
    auto split = [lengths, &messages](const std::vector<uint8_t>& payload) {
        const uint8_t* data = payload.data();
        const std::size_t n = payload.size();
        for (std::size_t p = 0; p + 2 <= n;) {
            const auto id = static_cast<uint16_t>(data[p] | data[p + 1] << 8);
            std::size_t size = lengths[id];
            if (size == 0) {
                if (p + 4 > n) {
                    break;
                }
                size = static_cast<std::size_t>(data[p + 2] | data[p + 3] << 8);
                if (size < 4) {
                    break;
                }
            }
            benchmark::DoNotOptimize(data + p);
            ++messages;
            p += size;
        }
    };
    for (auto _ : state) {
        messages = 0;
        if (rig.DecodeAll(split) != rig.frames || messages != rig.messages) {
            state.SkipWithError("frames or messages lost");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(rig.messages) * state.iterations());
}
BENCHMARK(BM_CodecAndSplitFloor);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    zvbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double* dispatch = reporter.Seconds("BM_BattleDispatch");
    const double* codec = reporter.Seconds("BM_FrameCodecFloor");
    const double* split = reporter.Seconds("BM_CodecAndSplitFloor");
    if (dispatch != nullptr && codec != nullptr && split != nullptr && *codec > 0 && *split > 0) {
        const double messages = static_cast<double>(TheRig().messages);
        std::printf("messages per pass: %zu in %zu frames\n", TheRig().messages, TheRig().frames);
        std::printf("decode+dispatch: %.1f ns per message\n", *dispatch / messages * 1e9);
        std::printf("floor, frame codec alone: %.1f ns per message\n", *codec / messages * 1e9);
        std::printf("floor, frame codec + split into messages: %.1f ns per message\n",
                    *split / messages * 1e9);
        std::printf("decode+dispatch / frame codec: %.2fx\n", *dispatch / *codec);
        std::printf(
            "decode+dispatch / frame codec + split (what the handlers and the table "
            "add): %.2fx\n",
            *dispatch / *split);
        std::printf(
            "heap allocations per message after warm-up: %.3f (%.1f per battle of %zu messages), "
            "target 0: %s\n",
            g_AllocationsPerMessage, g_AllocationsPerMessage * messages / kRepeats,
            TheRig().messages / kRepeats, g_AllocationsPerMessage == 0 ? "met" : "missed");
        std::fflush(stdout);
    }
    // The card sounds' loads wait for frames that never come here.
    g_Rig.reset();
    platform::engine::DestroyDetachedTasks();
    platform::engine::MainThread::Instance().Clear();
    benchmark::Shutdown();
    return 0;
}
