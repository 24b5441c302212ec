/*
 * Supplies a component that logs its lifecycle callbacks to one list, and readers that fill the
 * component and the asset from JSON. RegisterProbes has to run before JSON that names these types
 * can be read. The list and both registrations last as long as the process, so they carry over
 * from one test to the next.
 */
#pragma once
// A component type and an asset type that the asset tests register: the probe records its
// callbacks and reads a number, a vector, a node, another probe and an asset; a note is a tiny
// registered asset that may refer to another asset.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Node.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/RefVisitor.h"

namespace assettest {

using namespace platform::engine;

// Being a static in an inline function, the list is one object for all source files that include
// this header. Nothing here empties it, so a test that compares it should clear it first.
inline std::vector<std::string>& ProbeCalls() {
    static std::vector<std::string> calls;
    return calls;
}

class Probe : public BehaviourOf<Probe> {
public:
    float value = 0.0f;
    Vec3 offset;
    Ref<Node> target;
    Ref<Probe> other;
    Ref<Object> asset;

    // A Ref added to this class must be listed here too, or a visitor will not see it.
    void VisitRefs(RefVisitor& visitor) override {
        visitor(target);
        visitor(other);
        visitor(asset);
    }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* callback) {
        // A node named Door logs Door.Awake, so the order can be checked across several nodes.
        ProbeCalls().push_back(GetNode()->GetName() + "." + callback);
    }
};

class Note : public Object {
public:
    std::string text;
    Ref<Object> see;
};

inline void RegisterProbes() {
    // Each registration has its own check, so repeated calls do no harm. The list passed last
    // names the field read with ReadAsset and must be kept in step with the reader.
    if (!ComponentTypes::IsRegistered("Probe")) {
        ComponentTypes::Register<Probe>("Probe",
                                        [](Probe& probe, const Json& json, ReadContext& ctx) {
                                            ctx.Read(json, "value", probe.value);
                                            ctx.Read(json, "offset", probe.offset);
                                            ctx.ReadNode(json, "target", probe.target);
                                            ctx.ReadComponent<Probe>(json, "other", probe.other);
                                            ctx.ReadAsset<Object>(json, "asset", probe.asset);
                                        },
                                        {"asset"});
    }
    // Find takes a file name while Register takes a suffix, so any stem will do here.
    if (platform::assets::AssetTypes::Find("x.note.json") == nullptr) {
        platform::assets::AssetTypes::Register(
            ".note.json",
            [](const Json& doc, ReadContext& ctx) -> std::unique_ptr<Object> {
                auto note = std::make_unique<Note>();
                ctx.CheckFormat(doc, "note/1");
                ctx.Read(doc, "text", note->text);
                ctx.ReadAsset<Object>(doc, "see", note->see);
                return note;
            },
            {"see"});
    }
}

}  // namespace assettest
