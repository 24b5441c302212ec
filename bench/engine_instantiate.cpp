// Instantiating a loaded 20-node template (three components per node, two authored node
// references), per copy, against a floor measured in the same run: deep-copying the same 20
// nodes and 60 component values as plain structs. Counters: copy_us (microseconds per copy),
// floor_us and ratio (copy / floor): the object table, the reference remap and the wake of the
// copy must stay a small multiple of copying the values themselves.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "platform/engine/RefVisitor.h"
#include "platform/engine/Template.h"

namespace {

using namespace platform::engine;
using SteadyClock = std::chrono::steady_clock;

// Sizes only the plain tree. The template's count comes from the loops in TemplateText, 1 + 4 + (4
// + 4 + 4 + 3) = 20, so both must change together or the ratio compares trees of different sizes.
constexpr int kNodes = 20;

class Spin : public BehaviourOf<Spin> {
public:
    float speed = 0.0f;
};
class Offset : public BehaviourOf<Offset> {
public:
    Vec3 offset;
};
class Aim : public BehaviourOf<Aim> {
public:
    Ref<Node> target;
    // Aim is the one component here that holds a node reference, so it alone has something to show
    // a visitor. A further Ref field would have to be passed here as well.
    void VisitRefs(RefVisitor& visitor) override { visitor(target); }
};

void RegisterTypes() {
    // The benchmark library may call the benchmark function several times while it settles on an
    // iteration count, so registration has to tolerate repeats. BenchSpin stands for all three
    // names, which are registered together.
    if (ComponentTypes::IsRegistered("BenchSpin")) {
        return;
    }
    ComponentTypes::Register<Spin>("BenchSpin", [](Spin& c, const Json& j, ReadContext& ctx) {
        ctx.Read(j, "speed", c.speed);
    });
    ComponentTypes::Register<Offset>("BenchOffset", [](Offset& c, const Json& j, ReadContext& ctx) {
        ctx.Read(j, "offset", c.offset);
    });
    ComponentTypes::Register<Aim>("BenchAim", [](Aim& c, const Json& j, ReadContext& ctx) {
        ctx.ReadNode(j, "target", c.target);
    });
}

// A root with four arms of four and three leaves: 20 nodes; the first two aims point at leaves.
std::string TemplateText() {
    using nlohmann::json;
    int made = 0;
    // Numbers nodes in the order they are made, which is depth first: root is 0, arm0 is 1, n0_0
    // is 2. So arm0 and n0_0 get a target path and the root's aim, like the other seventeen, has
    // no target key.
    auto node = [&made](const std::string& name) {
        json aim = {{"type", "BenchAim"}};
        if (made == 1) {
            aim["target"] = "arm0/n0_1";
        } else if (made == 2) {
            aim["target"] = "arm1/n1_2";
        }
        ++made;
        return json{{"name", name},
                    {"position", {1.0, 0.5, 0.0}},
                    {"components",
                     {{{"type", "BenchSpin"}, {"speed", 2.5}},
                      {{"type", "BenchOffset"}, {"offset", {0.0, 1.0, 0.0}}},
                      aim}}};
    };
    json root = node("root");
    for (int a = 0; a < 4; ++a) {
        json arm = node("arm" + std::to_string(a));
        for (int i = 0; i < (a < 3 ? 4 : 3); ++i) {
            arm["children"].push_back(node("n" + std::to_string(a) + "_" + std::to_string(i)));
        }
        // push_back stores a copy of the arm, so its leaves must already be attached.
        root["children"].push_back(arm);
    }
    return json{{"format", "prefab/1"}, {"root", root}}.dump();
}

// The floor: the same values as plain structs.
struct PlainComponent {
    virtual ~PlainComponent() = default;
    virtual std::unique_ptr<PlainComponent> Clone() const = 0;
};
struct PlainSpin : PlainComponent {
    float speed = 2.5f;
    std::unique_ptr<PlainComponent> Clone() const override {
        return std::make_unique<PlainSpin>(*this);
    }
};
struct PlainOffset : PlainComponent {
    Vec3 offset{0, 1, 0};
    std::unique_ptr<PlainComponent> Clone() const override {
        return std::make_unique<PlainOffset>(*this);
    }
};
struct PlainAim : PlainComponent {
    // An index into the node vector, with -1 for no target. An index means the same in a copied
    // vector, so the floor needs no remapping.
    int target = -1;
    std::unique_ptr<PlainComponent> Clone() const override {
        return std::make_unique<PlainAim>(*this);
    }
};
struct PlainNode {
    std::string name;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    int parent = -1;
    std::vector<std::unique_ptr<PlainComponent>> components;
};

std::vector<PlainNode> PlainTree() {
    std::vector<PlainNode> nodes(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        nodes[i].name = "node" + std::to_string(i);
        // Nodes lie breadth first here: root 0, arms 1 to 4, then the leaves in fours. Leaf 11
        // gives 1 + (11 - 5) / 4 = 2, the second arm; the last arm gets only 17 to 19.
        nodes[i].parent = i == 0 ? -1 : (i <= 4 ? 0 : 1 + (i - 5) / 4);
        nodes[i].components.push_back(std::make_unique<PlainSpin>());
        nodes[i].components.push_back(std::make_unique<PlainOffset>());
        auto aim = std::make_unique<PlainAim>();
        // Index 6 is the second leaf of the first arm and 11 the third leaf of the second, the
        // same leaves the template names as arm0/n0_1 and arm1/n1_2.
        aim->target = i == 1 ? 6 : (i == 2 ? 11 : -1);
        nodes[i].components.push_back(std::move(aim));
    }
    return nodes;
}

// Copies field by field because the unique_ptr members make PlainNode non-copyable. Each component
// costs a virtual call and a heap allocation.
std::vector<PlainNode> DeepCopy(const std::vector<PlainNode>& source) {
    std::vector<PlainNode> copy(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        copy[i].name = source[i].name;
        copy[i].position = source[i].position;
        copy[i].rotation = source[i].rotation;
        copy[i].scale = source[i].scale;
        copy[i].parent = source[i].parent;
        for (const auto& component : source[i].components) {
            copy[i].components.push_back(component->Clone());
        }
    }
    return copy;
}

void BM_InstantiateTemplate(benchmark::State& state) {
    EngineLog::Instance().SetEcho(false);
    Clock::Instance().UseManual(1000);
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("zv_bench_instantiate_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // catalog is reloaded.
    std::ofstream(folder / "rig.prefab.json") << TemplateText();
    Application::Instance().SetDataPath(folder.string());
    platform::assets::AssetSystem::Instance().ReloadCatalog();
    RegisterTypes();

    double copyUs = 0.0;
    double floorUs = 0.0;
    {
        Player player(Player::Mode::Manual);
        player.RunFrames(1, 1.0f / 60.0f);
        auto handle =
            platform::assets::AssetSystem::Instance().LoadObjectAsync<Template>("rig.prefab.json");
        // The load is given at most ten frames to finish, so one that never ends cannot hang the
        // run. The null check below then decides whether there is a template to measure.
        for (int i = 0; i < 10 && !handle.IsDone(); ++i) {
            player.RunFrames(1, 1.0f / 60.0f);
        }
        Ref<Template> rig = handle.GetResult();
        if (!rig) {
            state.SkipWithError(("template did not load: " + handle.GetError()).c_str());
            return;
        }
        std::vector<PlainNode> plain = PlainTree();
        Node* holder = Node::Create("holder").Get();
        for (auto _ : state) {
            // Three stamps split each iteration: t0 to t1 is the engine's copy, t1 to t2 the
            // floor. The library's own time spans both, so only the counters tell them apart.
            auto t0 = SteadyClock::now();
            Ref<Node> copy = Object::Instantiate(rig.Get(), holder);
            auto t1 = SteadyClock::now();
            std::vector<PlainNode> plainCopy = DeepCopy(plain);
            benchmark::DoNotOptimize(plainCopy.data());
            auto t2 = SteadyClock::now();
            copyUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
            floorUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
            // Both durations are already taken. The pause keeps the teardown of the two copies out
            // of the library's time as well, and destroying the copy each time stops holder from
            // gathering children.
            state.PauseTiming();
            Object::DestroyImmediate(copy);
            plainCopy.clear();
            state.ResumeTiming();
        }
        platform::assets::AssetSystem::Instance().Release(handle);
    }
    std::filesystem::remove_all(folder);
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["copy_us"] = copyUs / n;
        state.counters["floor_us"] = floorUs / n;
        // The iteration count cancels out, so the totals serve directly: 600 us against 200 us
        // over 10 iterations gives 60, 20 and a ratio of 3.
        state.counters["ratio"] = floorUs > 0 ? copyUs / floorUs : 0.0;
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
