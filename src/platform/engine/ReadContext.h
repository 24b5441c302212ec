#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/MathColor.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace platform::engine {

using Json = nlohmann::json;

// The asset references of the file being read, loaded before it: the object of an address, or
// null when the reference is missing (the loader has warned).
class AssetLookup {
public:
    virtual ~AssetLookup() = default;
    // Whether the file declared the address as a reference.
    virtual bool Has(const std::string& address) const = 0;
    virtual Object* Find(const std::string& address) const = 0;
};

// What a reader of one file takes its members through. It records which members were taken, so
// that one nobody took is reported, and the first error, as "<file>: <JSON path>: <what>". It
// never throws: after an error every read answers false and the file fails when the reader
// returns.
class ReadContext {
public:
    ReadContext(std::string file, const Json& doc, const std::vector<uint8_t>* bytes = nullptr,
                const AssetLookup* assets = nullptr);
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    const std::string& File() const { return m_File; }
    bool Ok() const { return m_Error.empty(); }
    const std::string& GetError() const { return m_Error; }
    // The file's bytes (for types that are not JSON: textures, audio clips); empty when none.
    const std::vector<uint8_t>& Bytes() const;

    // Records the first error at a value of the document (member: one of its members, or "").
    void Fail(const Json& at, std::string_view member, const std::string& what);
    // At the object being read now (the component, or the document).
    void Fail(const std::string& what);

    // The document must carry "format" with exactly this value; takes the member.
    bool CheckFormat(const Json& doc, std::string_view expected);
    // Reads a member when present: false when absent (the field keeps its default) or wrong
    // (an error). Numbers must be finite; vectors and colours exactly their length of numbers.
    template <class T>
    bool Read(const Json& object, std::string_view member, T& field) {
        const Json* value = Take(object, member);
        return value != nullptr && Convert(object, member, *value, field);
    }
    // Marks a member taken and gives its value; null when absent or after an error.
    const Json* Take(const Json& object, std::string_view member);
    // An error for the first member of the object that nobody took ("//" comments aside).
    bool CheckMembers(const Json& object);

    // A node by its path in the file ("." the root, "body/Bip_head"; the first child of a name
    // wins); null with an error when nothing is there.
    engine::Node* Node(std::string_view path);
    // The first U on the node of that path; null with an error when there is none.
    template <class U>
    U* Component(std::string_view path);
    // A declared reference as a U: null when it is missing or the address is empty, an error
    // when it is another type or was not declared as an asset member.
    template <class U>
    Ref<U> Asset(const std::string& address);

    // The same, from a member holding the path or address.
    bool ReadNode(const Json& object, std::string_view member, Ref<engine::Node>& field);
    template <class U>
    bool ReadComponent(const Json& object, std::string_view member, Ref<U>& field) {
        std::string path;
        if (!Read(object, member, path)) {
            return false;
        }
        Enter enter(*this, object, member);
        field = Ref<U>(Component<U>(path));
        return Ok();
    }
    template <class U>
    bool ReadAsset(const Json& object, std::string_view member, Ref<U>& field) {
        std::string address;
        if (!Read(object, member, address)) {
            return false;
        }
        Enter enter(*this, object, member);
        field = Asset<U>(address);
        return Ok();
    }
    template <class U>
    bool ReadAssets(const Json& object, std::string_view member, std::vector<Ref<U>>& field) {
        std::vector<std::string> addresses;
        if (!Read(object, member, addresses)) {
            return false;
        }
        Enter enter(*this, object, member);
        field.clear();
        for (const std::string& address : addresses) {
            field.push_back(Asset<U>(address));
        }
        return Ok();
    }

    // Set by the reader of node files: how paths resolve, and the object being read.
    void SetNodeResolver(std::function<engine::Node*(std::string_view)> resolver) {
        m_Resolver = std::move(resolver);
    }
    void SetCurrent(const Json* object) { m_Current = object; }

    // The JSON pointer of a value of the document ("/root/children/0"); "" for the document.
    std::string PathOf(const Json& value) const;
    // The type name a message shows for a C++ type.
    static std::string TypeName(const std::type_info& type);

private:
    // Errors of a reference member name that member.
    struct Enter {
        Enter(ReadContext& context, const Json& object, std::string_view member)
            : m_Context(context), m_Saved(context.m_At) {
            context.m_At = {&object, std::string(member)};
        }
        ~Enter() { m_Context.m_At = m_Saved; }
        ReadContext& m_Context;
        std::pair<const Json*, std::string> m_Saved;
    };

    bool Convert(const Json& object, std::string_view member, const Json& value, bool& field);
    bool Convert(const Json& object, std::string_view member, const Json& value, int32_t& field);
    bool Convert(const Json& object, std::string_view member, const Json& value, float& field);
    bool Convert(const Json& object, std::string_view member, const Json& value, double& field);
    bool Convert(const Json& object, std::string_view member, const Json& value,
                 std::string& field);
    bool Convert(const Json& object, std::string_view member, const Json& value, Vec2& field);
    bool Convert(const Json& object, std::string_view member, const Json& value, Vec3& field);
    bool Convert(const Json& object, std::string_view member, const Json& value, Vec4& field);
    bool Convert(const Json& object, std::string_view member, const Json& value, Color& field);
    bool Convert(const Json& object, std::string_view member, const Json& value,
                 std::vector<float>& field);
    bool Convert(const Json& object, std::string_view member, const Json& value,
                 std::vector<std::string>& field);
    bool Convert(const Json& object, std::string_view member, const Json& value,
                 std::vector<Vec3>& field);
    // A list of lists of finite numbers (curve keys).
    bool Convert(const Json& object, std::string_view member, const Json& value,
                 std::vector<std::vector<float>>& field);
    // n finite numbers into out.
    bool Numbers(const Json& object, std::string_view member, const Json& value, std::size_t n,
                 float* out);
    Object* FindAsset(const std::string& address, const std::type_info& wanted,
                      bool (*isA)(Object*));
    void FailHere(const std::string& what);

    std::string m_File;
    const Json& m_Doc;
    const std::vector<uint8_t>* m_Bytes;
    const AssetLookup* m_Assets;
    std::function<engine::Node*(std::string_view)> m_Resolver;
    const Json* m_Current = nullptr;
    std::pair<const Json*, std::string> m_At{nullptr, ""};
    std::set<std::pair<const Json*, std::string>, std::less<>> m_Taken;
    std::string m_Error;
};

template <class U>
U* ReadContext::Component(std::string_view path) {
    engine::Node* node = Node(path);
    if (node == nullptr) {
        return nullptr;
    }
    U* found = node->template GetComponent<U>();
    if (found == nullptr) {
        FailHere("no " + TypeName(typeid(U)) + " on node \"" + std::string(path) + "\"");
    }
    return found;
}

template <class U>
Ref<U> ReadContext::Asset(const std::string& address) {
    Object* object =
        FindAsset(address, typeid(U), [](Object* o) { return dynamic_cast<U*>(o) != nullptr; });
    return Ref<U>(dynamic_cast<U*>(object));
}

}  // namespace platform::engine
