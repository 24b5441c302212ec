#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Material.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"

namespace platform::engine {

// Draws its node with materials (nothing is drawn; enabled is visibility). The shared materials
// are the authored ones, shared by every renderer using them; the first GetMaterials makes the
// renderer's own copies, which from then on are its materials (GetSharedMaterials returns them
// too) and die with it. A copy of the renderer shares the source's authored materials and has
// no copies yet.
class Renderer : public Behaviour {
public:
    const std::vector<Ref<Material>>& GetSharedMaterials() const;
    // Drops the renderer's copies, if any.
    void SetSharedMaterials(std::vector<Ref<Material>> materials);
    const std::vector<Ref<Material>>& GetMaterials();
    bool HasMaterialCopies() const { return m_HasCopies; }

    // The renderer members of a file: "materials" (records made with the renderer and shared
    // by its copies) or "sharedMaterials" (material addresses).
    void ReadMaterials(const Json& json, ReadContext& ctx);

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

    void OnTeardown() override;

private:
    // Materials authored inline live while a renderer made from the record lives.
    struct Authored {
        ~Authored();
        std::vector<Ref<Material>> m_Materials;
    };
    void DestroyCopies();

    std::vector<Ref<Material>> m_Shared;
    std::vector<Ref<Material>> m_Copies;
    bool m_HasCopies = false;
    std::shared_ptr<Authored> m_Authored;
};

}  // namespace platform::engine
