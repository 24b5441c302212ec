/*
 * Keeps two material lists for a renderer: the shared ones it was given and private copies made on
 * demand. m_HasCopies decides which list GetSharedMaterials hands out, and replacing the shared
 * list or tearing down destroys the copies. Materials read inline from JSON belong to a keeper
 * that copied renderers share, so they go with its last holder.
 */
#include "platform/engine/Renderer.h"

#include <utility>

#include "platform/engine/Player.h"

namespace platform::engine {

Renderer::Authored::~Authored() {
    for (const Ref<Material>& material : m_Materials) {
        Object::DestroyImmediate(material);
    }
}

// m_Copies and m_HasCopies stay at their defaults; taking them over would let two renderers
// destroy the same materials.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), m_Shared(other.m_Shared), m_Authored(other.m_Authored) {}

const std::vector<Ref<Material>>& Renderer::GetSharedMaterials() const {
    return m_HasCopies ? m_Copies : m_Shared;
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
    DestroyCopies();
    m_Shared = std::move(materials);
}

const std::vector<Ref<Material>>& Renderer::GetMaterials() {
    if (!m_HasCopies) {
        // A flag is needed because an empty shared list gives an empty copy list that still counts
        // as made.
        m_HasCopies = true;
        m_Copies.clear();
        m_Copies.reserve(m_Shared.size());
        for (const Ref<Material>& shared : m_Shared) {
            const Material* source = shared.Get();
            // A dead shared material leaves a null entry, so index 2 here still matches index 2 of
            // m_Shared.
            m_Copies.push_back(source != nullptr ? source->Copy() : Ref<Material>());
        }
    }
    return m_Copies;
}

void Renderer::DestroyCopies() {
    std::vector<Ref<Material>> copies;
    // The member list is emptied before anything is destroyed, so code reached from
    // DestroyImmediate finds a renderer without copies.
    copies.swap(m_Copies);
    m_HasCopies = false;
    for (const Ref<Material>& copy : copies) {
        Object::DestroyImmediate(copy);
    }
}

void Renderer::OnTeardown() {
    Behaviour::OnTeardown();
    DestroyCopies();
    m_Authored.reset();
}

void Renderer::ReadMaterials(const Json& json, ReadContext& ctx) {
    const Json* records = ctx.Take(json, "materials");
    if (records != nullptr) {
        if (json.contains("sharedMaterials")) {
            ctx.Fail(json, "sharedMaterials", "give either materials or sharedMaterials");
            return;
        }
        if (!records->is_array()) {
            ctx.Fail(json, "materials", "expected a list of material records");
            return;
        }
        Player* player = Player::Current();
        auto authored = std::make_shared<Authored>();
        std::vector<Ref<Material>> materials;
        for (const Json& record : *records) {
            if (!record.is_object()) {
                ctx.Fail(record, "", "expected a material record");
                break;
            }
            auto material = std::make_unique<Material>();
            material->ReadMembers(record, ctx);
            ctx.CheckMembers(record);
            if (!ctx.Ok() || player == nullptr) {
                break;
            }
            Ref<Material> made(
                static_cast<Material*>(player->GetObjects().Add(std::move(material))));
            authored->m_Materials.push_back(made);
            materials.push_back(made);
        }
        // A failed record leaves nothing behind: the authored ones go with their keeper.
        if (ctx.Ok()) {
            // The new list goes in before the old keeper is released, so m_Shared no longer names
            // the materials which that release may destroy.
            SetSharedMaterials(std::move(materials));
            m_Authored = std::move(authored);
        }
        return;
    }
    ctx.ReadAssets<Material>(json, "sharedMaterials", m_Shared);
}

}  // namespace platform::engine
