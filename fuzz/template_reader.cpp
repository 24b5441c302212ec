// Feeds arbitrary bytes to the template reader: the references a document declares are answered
// by one stub template, every read stays inside the document, and a file that fails leaves no
// object behind; one that loads is copied once and both go again.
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
    Json doc = Json::parse(data, data + size, nullptr, false);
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
    Ref<Template> loaded = NodeFileReader::ReadTemplate(doc, "fuzz", assets, error);
    if (!loaded) {
        if (g_World.m_Player->GetObjects().Count() != before || error.empty()) {
            std::abort();  // a failed file left something behind, or failed without a reason
        }
        return 0;
    }
    Ref<Node> copy = Object::Instantiate(loaded.Get());
    Object::DestroyImmediate(copy);
    Object::DestroyImmediate(loaded);
    g_World.m_Player->GetObjects().Collect();
    assettest::ProbeCalls().clear();
    if (g_World.m_Player->GetObjects().Count() != before) {
        std::abort();
    }
    return 0;
}
