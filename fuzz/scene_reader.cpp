// Feeds arbitrary bytes to the scene reader (the first byte chooses whether "persist" is
// allowed, as for the boot scene): references are answered by one stub template, reads stay
// inside the document, and the built roots can be placed in a scene and destroyed again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "NodeFileStub.h"
#include "platform/engine/Scenes.h"

namespace {

using namespace platform::engine;
fuzzstub::World g_World;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzzstub::Init(g_World) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    bool allowPersist = (data[0] & 1) != 0;
    Json doc = Json::parse(data + 1, data + size, nullptr, false);
    if (doc.is_discarded()) {
        return 0;
    }
    std::size_t before = g_World.m_Player->GetObjects().Count();
    fuzzstub::StubAssets assets;
    assets.m_Stub = g_World.m_Stub;
    std::string error;
    if (!NodeFileReader::CollectReferences(doc, "fuzz", assets.m_Declared, error)) {
        return 0;
    }
    std::vector<std::pair<Node*, bool>> roots;
    if (!NodeFileReader::ReadScene(doc, "fuzz", assets, allowPersist, roots, error)) {
        if (g_World.m_Player->GetObjects().Count() != before || error.empty()) {
            std::abort();
        }
        return 0;
    }
    std::vector<Node*> nodes;
    for (const auto& [node, persist] : roots) {
        nodes.push_back(node);
    }
    NodeFileReader::Place(nodes, Scenes::GetActive());
    std::vector<Ref<Node>> placed(nodes.begin(), nodes.end());
    for (const Ref<Node>& root : placed) {
        Object::DestroyImmediate(root);
    }
    g_World.m_Player->GetObjects().Collect();
    assettest::ProbeCalls().clear();
    if (g_World.m_Player->GetObjects().Count() != before) {
        std::abort();
    }
    return 0;
}
