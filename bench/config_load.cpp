// The whole configuration load as the world runs it at start-up: ConfigManager.Init over the 84
// registered files through the asset loader, then the derived indexes. Once over the bundled
// data/ set and once over a set scaled to realistic sizes (every table and language file grown
// to thousands of rows from the bundled rows, written by this program to a scratch folder).
// Each run reports init_ms and two floors measured apart over the same files: reader_ms, the
// table reader alone opening every table file from memory (load_per_reader is the load's time
// as a multiple of it), and files_ms, the 84 files read from disk with plain open, fstat, read
// and close, what any load pays before it parses a byte. At the end the program prints both
// sets' times and each set's load / reader against its target: the whole load within 4 times
// the reader's own time. The reader alone reads no file, while the load must: so each set also
// prints load / (files + reader), the load against a plain program that reads every file and
// then runs the reader over the tables (the language files' parse is in neither floor).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/AttributeConfig.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/RelationConfig.h"
#include "config/ZvFileConfig.h"
#include "core/ZvLog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThread.h"
#include "services/Loader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using game::ConfigManager;

constexpr int kScaledRows = 3000;
constexpr int kScaledTexts = 3000;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SplitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return cells;
        }
        start = tab + 1;
    }
}

// The bundled table grown to kScaledRows rows: copy n of every row moves its key, and the
// columns that the derived indexes pair with it, by n times a stride, so keys and pairs stay
// distinct.
std::string ScaleTable(const std::string& text, std::string_view keyColumn,
                       const std::vector<std::string>& shifted) {
    auto lines = SplitLines(text);
    if (lines.size() < 2) {
        return text;
    }
    auto header = SplitCells(lines[0]);
    std::vector<std::size_t> shift;
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (header[c] == keyColumn ||
            std::find(shifted.begin(), shifted.end(), header[c]) != shifted.end()) {
            shift.push_back(c);
        }
    }
    std::string out = lines[0] + "\n";
    const std::size_t rows = lines.size() - 1;
    for (std::size_t n = 0; n * rows < kScaledRows; ++n) {
        for (std::size_t r = 1; r < lines.size(); ++r) {
            auto cells = SplitCells(lines[r]);
            for (std::size_t c : shift) {
                if (c < cells.size()) {
                    cells[c] =
                        std::to_string(std::stoll(cells[c]) + static_cast<long long>(n) * 100000);
                }
            }
            for (std::size_t c = 0; c < cells.size(); ++c) {
                out += (c > 0 ? "\t" : "") + cells[c];
            }
            out += '\n';
        }
    }
    return out;
}

std::string ScaleLanguage(const std::string& text) {
    auto doc = nlohmann::json::parse(text);
    nlohmann::json out = doc;
    for (int n = 1; static_cast<int>(out.size()) < kScaledTexts; ++n) {
        for (const auto& [key, value] : doc.items()) {
            out[key + "_" + std::to_string(n)] = value;
        }
    }
    return out.dump();
}

const std::string& BundledFolder() {
    static const std::string folder = std::string(ZV_SOURCE_DIR) + "/data";
    return folder;
}

// A folder removed when the program ends.
struct ScratchFolder {
    std::string path;
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Written once per run of the program.
const std::string& ScaledFolder() {
    static const ScratchFolder folder{[] {
        fs::path root =
            fs::temp_directory_path() / ("zv_config_bench_" + std::to_string(::getpid()));
        fs::remove_all(root);
        const fs::path from = BundledFolder();
        nlohmann::json catalog = nlohmann::json::parse(ReadAll(from / "catalog.json"));
        WriteAll(root / "catalog.json", catalog.dump());
        const std::map<std::string, std::vector<std::string>> pairs{
            {"CardSkillSetting", {"CardID"}}, {"CardUpLevel", {"Quality"}}};
#define ZV_SCALE_TABLE(R, map)                                                            \
    {                                                                                     \
        const std::string file = catalog.at(#R ".bytes").get<std::string>();              \
        auto shifted = pairs.count(#R) ? pairs.at(#R) : std::vector<std::string>{};       \
        WriteAll(root / file,                                                             \
                 ScaleTable(ReadAll(from / file), game::R##Schema().keyColumn, shifted)); \
    }
        ZV_CONFIG_TABLES(ZV_SCALE_TABLE)
#undef ZV_SCALE_TABLE
        for (const char* name :
             {"RelationInfo.bytes", "CardAttribute.bytes", "AwakeAttribute.bytes"}) {
            const std::string file = catalog.at(name).get<std::string>();
            const bool attributes = std::string(name) != "RelationInfo.bytes";
            WriteAll(root / file, attributes ? ScaleTable(ReadAll(from / file), "id", {})
                                             : ReadAll(from / file));
        }
        for (const auto& [type, name] : ConfigManager::LAN_FILE_PATHS) {
            const std::string file = catalog.at(std::string(name)).get<std::string>();
            WriteAll(root / file, ScaleLanguage(ReadAll(from / file)));
        }
        return root.string();
    }()};
    return folder.path;
}

// The names of the registered table files (the tables, the relation matrix and the attribute
// lists), in registration order.
std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    std::vector<game::LoadSettingCallBack> loaders;
    game::ConfigExport configs;
    configs.Init(names, loaders);
    game::RelationConfig relation;
    relation.Init(names, loaders);
    game::AttributeConfig attribute;
    attribute.Init(names, loaders);
    return names;
}

// The bytes of every table file of the folder, as the asset system would deliver them.
std::vector<std::pair<std::string, std::string>> TableBytes(const std::string& folder) {
    nlohmann::json catalog = nlohmann::json::parse(ReadAll(fs::path(folder) / "catalog.json"));
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : TableNames()) {
        files.emplace_back(name, ReadAll(fs::path(folder) / catalog.at(name).get<std::string>()));
    }
    return files;
}

// Where each of the 84 registered files of the folder lies.
std::vector<std::string> RegisteredPaths(const std::string& folder) {
    nlohmann::json catalog = nlohmann::json::parse(ReadAll(fs::path(folder) / "catalog.json"));
    std::vector<std::string> names = TableNames();
    for (const auto& [type, name] : ConfigManager::LAN_FILE_PATHS) {
        names.emplace_back(name);
    }
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        paths.push_back((fs::path(folder) / catalog.at(name).get<std::string>()).string());
    }
    return paths;
}

// Kept out of line, as ReadEveryTable below, so that a profiler can count each part alone
// (valgrind --tool=callgrind --toggle-collect=*RunInit*).
[[gnu::noinline]] bool RunInit(ConfigManager& manager) {
    auto task = manager.Init();
    auto& mainThread = platform::engine::MainThread::Instance();
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (!task.IsDone() && Clock::now() < end) {
        if (mainThread.Drain() == 0) {
            std::this_thread::yield();
        }
    }
    return task.IsDone() && *task.TryResult();
}

[[gnu::noinline]] void ReadEveryTable(
    const std::vector<std::pair<std::string, std::string>>& tables) {
    for (const auto& [name, bytes] : tables) {
        auto file = game::ZvFileConfig::OpenTBFile(
            name,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        benchmark::DoNotOptimize(file);
    }
}

// Reads every file into memory with nothing but the system calls; the bytes are dropped.
[[gnu::noinline]] void ReadEveryFile(const std::vector<std::string>& paths) {
    std::vector<uint8_t> bytes;
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0) {
            continue;
        }
        if (::fstat(fd, &st) == 0) {
            bytes.resize(static_cast<std::size_t>(st.st_size));
            benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
        }
        ::close(fd);
    }
}

void ConfigInit(benchmark::State& state, const std::string& folder) {
    game::ZvLog::DEBUG_LEVEL = game::DebugLevel::error;
    platform::engine::Application::Instance().SetDataPath(folder);
    platform::engine::MainThread::Instance().BindToCurrentThread();
    platform::assets::AssetSystem::Instance().Reset();
    game::Loader::Ins().Init();
    const auto tables = TableBytes(folder);
    const auto paths = RegisteredPaths(folder);
    double initMs = 0;
    double readerMs = 0;
    double filesMs = 0;
    for (auto _ : state) {
        ConfigManager manager;
        const auto start = Clock::now();
        const bool loaded = RunInit(manager);
        initMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!loaded) {
            state.SkipWithError("ConfigManager.Init failed");
            break;
        }
        state.PauseTiming();
        const auto readerStart = Clock::now();
        ReadEveryTable(tables);
        readerMs += std::chrono::duration<double, std::milli>(Clock::now() - readerStart).count();
        const auto filesStart = Clock::now();
        ReadEveryFile(paths);
        filesMs += std::chrono::duration<double, std::milli>(Clock::now() - filesStart).count();
        manager.UnInit();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["init_ms"] = initMs / n;
        state.counters["reader_ms"] = readerMs / n;
        state.counters["files_ms"] = filesMs / n;
        state.counters["load_per_reader"] = readerMs > 0 ? initMs / readerMs : 0;
        state.counters["load_per_files_reader"] =
            readerMs + filesMs > 0 ? initMs / (readerMs + filesMs) : 0;
    }
    std::size_t bytes = 0;
    for (const auto& [name, content] : tables) {
        bytes += content.size();
    }
    state.counters["table_bytes"] = static_cast<double>(bytes);
}

void BM_ConfigInitBundled(benchmark::State& state) {
    ConfigInit(state, BundledFolder());
}
void BM_ConfigInitScaled(benchmark::State& state) {
    ConfigInit(state, ScaledFolder());
}

BENCHMARK(BM_ConfigInitBundled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConfigInitScaled)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr double kTargetRatio = 4.0;

// Keeps each run's load and reader times so that main can print them side by side. With
// repetitions the median stands for the benchmark; the mean, deviation and spread do not.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double initMs = 0;
        double readerMs = 0;
        double filesMs = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto init = run.counters.find("init_ms");
            auto reader = run.counters.find("reader_ms");
            auto files = run.counters.find("files_ms");
            if (run.error_occurred || init == run.counters.end() || reader == run.counters.end() ||
                files == run.counters.end()) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            const Times times{init->second.value, reader->second.value, files->second.value};
            if (run.run_type == Run::RT_Iteration) {
                m_Runs[name].push_back(times);
                if (!m_FromMedian.contains(name)) {
                    m_Times[name] = times;
                }
            } else if (run.aggregate_name == "median") {
                m_Times[name] = times;
                m_FromMedian.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Times> m_Times;
    std::map<std::string, std::vector<Times>> m_Runs;
    std::set<std::string> m_FromMedian;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto bundled = reporter.m_Times.find("BM_ConfigInitBundled");
    if (bundled != reporter.m_Times.end() && bundled->second.readerMs > 0) {
        const RatioReporter::Times& t = bundled->second;
        const double ratio = t.initMs / t.readerMs;
        std::printf(
            "bundled set: load %.3f ms; floors: reader over the table bytes %.3f ms, the 84 files "
            "read plainly %.3f ms; load / reader: %.2fx, target within %.0fx: %s\n",
            t.initMs, t.readerMs, t.filesMs, ratio, kTargetRatio,
            ratio <= kTargetRatio ? "met" : "missed");
        std::printf("bundled set: load / (files read plainly + reader): %.2fx\n",
                    t.initMs / (t.filesMs + t.readerMs));
    }
    auto scaled = reporter.m_Times.find("BM_ConfigInitScaled");
    if (scaled == reporter.m_Times.end() || scaled->second.readerMs <= 0) {
        std::printf("ratio not measured: run the scaled set\n");
        return 0;
    }
    const auto& runs = reporter.m_Runs["BM_ConfigInitScaled"];
    if (runs.size() > 1) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            std::printf("scaled set, run %zu: load %.2f ms, reader %.2f ms, load / reader: %.2fx\n",
                        i + 1, runs[i].initMs, runs[i].readerMs,
                        runs[i].readerMs > 0 ? runs[i].initMs / runs[i].readerMs : 0.0);
        }
    }
    const double ratio = scaled->second.initMs / scaled->second.readerMs;
    std::printf(
        "scaled set%s: load %.2f ms; floors: reader over the table bytes %.2f ms, the 84 files "
        "read plainly %.2f ms; load / reader: %.2fx, target within %.0fx: %s\n",
        reporter.m_FromMedian.contains("BM_ConfigInitScaled") ? " (median)" : "",
        scaled->second.initMs, scaled->second.readerMs, scaled->second.filesMs, ratio, kTargetRatio,
        ratio <= kTargetRatio ? "met" : "missed");
    std::printf("scaled set: load / (files read plainly + reader): %.2fx\n",
                scaled->second.initMs / (scaled->second.filesMs + scaled->second.readerMs));
    return 0;
}
