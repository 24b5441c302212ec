/*
 * Hides a set of figures at start and reveals them one by one on request, matching a requested
 * number against the numbers stored in the slots. The slots and cabinet positions come from JSON,
 * and the destructor takes the object out of the shared EExten pointer.
 */
#include "framework/PersonBirth.h"

#include <string>

#include "framework/EExten.h"

namespace game {

PersonBirth::~PersonBirth() {
    // The pointer is cleared only if it still names this object, so destroying one spawner does
    // not wipe out another that has since taken its place.
    if (EExten::shiKuaiBirth == this) {
        EExten::shiKuaiBirth = nullptr;
    }
}

void PersonBirth::Start() {
    for (const PersonData& person : persons) {
        if (platform::engine::ClipAnimation* animation = person.animation.Get()) {
            animation->GetNode()->SetActive(false);
        }
    }
}

void PersonBirth::ShowPersonPos(int32_t index) {
    for (const PersonData& person : persons) {
        platform::engine::ClipAnimation* animation = person.animation.Get();
        // Several slots may share a number. With two hidden slots numbered 3, the first call with
        // 3 shows the first, and a second call passes over it because it is active and shows the
        // other.
        if (person.index != index || animation == nullptr ||
            animation->GetNode()->IsActiveInHierarchy()) {
            continue;
        }
        // The node is made active first, so the clip starts on a figure that is already shown.
        animation->GetNode()->SetActive(true);
        animation->PlayDefault();
        return;
    }
}

void PersonBirth::ReadMembers(const platform::engine::Json& json,
                              platform::engine::ReadContext& ctx) {
    ctx.Read(json, "debugIndex", debugIndex);
    ctx.Read(json, "autoAdd", autoAdd);
    ctx.ReadNode(json, "shikuai", shikuai);
    if (const platform::engine::Json* list = ctx.Take(json, "persons")) {
        if (!list->is_array()) {
            ctx.Fail(json, "persons", "expected a list of figure slots");
            return;
        }
        persons.clear();
        for (const platform::engine::Json& entry : *list) {
            PersonData person;
            std::string path;
            if (!entry.is_object() || !ctx.Read(entry, "index", person.index) ||
                !ctx.Read(entry, "animation", path)) {
                ctx.Fail(json, "persons", "expected {\"index\", \"animation\"} entries");
                return;
            }
            // An entry with a null animation does no harm in the list, since Start and
            // ShowPersonPos both skip it.
            person.animation = platform::engine::Ref<platform::engine::ClipAnimation>(
                ctx.Component<platform::engine::ClipAnimation>(path));
            persons.push_back(person);
        }
    }
    std::vector<std::string> positions;
    if (ctx.Read(json, "chengLieGuiList", positions)) {
        chengLieGuiList.clear();
        for (const std::string& path : positions) {
            chengLieGuiList.emplace_back(ctx.Node(path));
        }
    }
}

// Hands over each Ref the class holds, those inside the slots included, so a new Ref member needs
// a line here too.
void PersonBirth::VisitRefs(platform::engine::RefVisitor& visitor) {
    visitor(shikuai);
    for (PersonData& person : persons) {
        visitor(person.animation);
    }
    visitor(chengLieGuiList);
}

}  // namespace game
