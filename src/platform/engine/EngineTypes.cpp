/*
 * Registers the engine's component types by name, each with a reader and the members that hold
 * asset addresses. Two templates build the readers: one hands the record to ReadMaterials, the
 * other to the type's own ReadMembers. Register runs the whole list once per process, however many
 * callers there are.
 */
#include "platform/engine/EngineTypes.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Volume.h"

namespace platform::engine {

namespace {

const std::vector<std::string> kMaterialMembers = {"textures", "sharedMaterials"};

// For renderers whose record is read by ReadMaterials alone; a type with further members needs
// RegisterReading.
template <class T>
void RegisterRenderer(const char* name) {
    ComponentTypes::Register<T>(
        name,
        [](T& renderer, const Json& json, ReadContext& ctx) { renderer.ReadMaterials(json, ctx); },
        kMaterialMembers);
}

// A component type whose members its class reads.
template <class T>
void RegisterReading(const char* name, std::vector<std::string> assetMembers = {}) {
    ComponentTypes::Register<T>(
        name,
        [](T& component, const Json& json, ReadContext& ctx) { component.ReadMembers(json, ctx); },
        std::move(assetMembers));
}

void RegisterAll() {
    // The address sits inside the entries of "clips", not at the top of the record; naming "clip"
    // is enough because asset members are matched anywhere in it.
    RegisterReading<ClipAnimation>("ClipAnimation", {"clip"});
    RegisterReading<Animator>("Animator", {"controller"});
    RegisterRenderer<MeshRenderer>("MeshRenderer");
    RegisterRenderer<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterRenderer<ParticleRenderer>("ParticleRenderer");
    RegisterRenderer<TrailRenderer>("TrailRenderer");
    // Has members of its own besides materials, so it goes through ReadMembers but still names the
    // material members for fetching.
    RegisterReading<LineRenderer>("LineRenderer", kMaterialMembers);
    RegisterReading<ParticleSystem>("ParticleSystem");
    RegisterReading<Camera>("Camera");
    RegisterReading<AudioSource>("AudioSource", {"clip"});
    RegisterReading<BoxCollider>("BoxCollider");
    RegisterReading<Volume>("Volume");
}

}  // namespace

void EngineTypes::Register() {
    static std::once_flag once;
    // Later callers do nothing, and one that arrives during the first run waits until the list is
    // complete.
    std::call_once(once, RegisterAll);
}

}  // namespace platform::engine
