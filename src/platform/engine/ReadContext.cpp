/*
 * Turns members of a parsed JSON document into typed fields and keeps a single error for the whole
 * file. Read looks a member up with Take, which notes it, and hands the value to a Convert
 * overload, which checks it and reports through Fail. CheckMembers compares an object's keys with
 * those notes, so it has to run after the object's reads. Notes and error paths go by the address
 * of JSON values, so the document must stay alive and unchanged while the context is in use.
 */
#include "platform/engine/ReadContext.h"

#include <cxxabi.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/engine/AssetPath.h"

namespace platform::engine {

namespace {

// Bytes returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<uint8_t> kNoBytes;

// Walks to the value with that address; bounded by the depth the readers allow anyway.
bool FindPath(const Json& at, const Json* target, std::string& path, int depth) {
    // Compares addresses, not contents: an equal value elsewhere in the document does not match,
    // and neither does a copy of the target.
    if (&at == target) {
        return true;
    }
    if (depth > 256) {
        return false;
    }
    if (at.is_object()) {
        for (auto it = at.begin(); it != at.end(); ++it) {
            // The path is one shared buffer. Cutting it back to this size after a failed branch
            // keeps siblings from piling up: after "/root/a" fails, the next try is "/root/b", not
            // "/root/a/b".
            std::size_t size = path.size();
            path += "/" + it.key();
            if (FindPath(it.value(), target, path, depth + 1)) {
                return true;
            }
            path.resize(size);
        }
    } else if (at.is_array()) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            std::size_t size = path.size();
            path += "/" + std::to_string(i);
            if (FindPath(at[i], target, path, depth + 1)) {
                return true;
            }
            path.resize(size);
        }
    }
    return false;
}

bool FiniteFloat(const Json& value, float& out) {
    if (!value.is_number()) {
        return false;
    }
    double d = value.get<double>();
    // Checked as a double before narrowing: 1e39 is finite there but beyond FLT_MAX. On failure
    // out is left untouched, which Convert relies on to keep a field's default.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

}  // namespace

// The document is held by reference, the bytes and assets by pointer, so the caller must keep all
// three alive as long as the context.
ReadContext::ReadContext(std::string file, const Json& doc, const std::vector<uint8_t>* bytes,
                         const AssetLookup* assets)
    : m_File(std::move(file)), m_Doc(doc), m_Bytes(bytes), m_Assets(assets) {}

const std::vector<uint8_t>& ReadContext::Bytes() const {
    return m_Bytes != nullptr ? *m_Bytes : kNoBytes;
}

std::string ReadContext::PathOf(const Json& value) const {
    std::string path;
    // "?" stands for a value that was not found in the document; an empty path means the document
    // itself.
    return FindPath(m_Doc, &value, path, 0) ? path : std::string("?");
}

std::string ReadContext::TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, so it is released with free once name has
    // copied it. After a failure the pointer is null, which free accepts, and name holds the raw
    // type name.
    std::free(demangled);
    // The bare class name reads best in a data error.
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void ReadContext::Fail(const Json& at, std::string_view member, const std::string& what) {
    // Later errors are dropped, so the message names the first cause. It also means the walk
    // through the document in PathOf runs at most once for errors.
    if (!m_Error.empty()) {
        return;
    }
    std::string path = PathOf(at);
    if (!member.empty()) {
        path += "/" + std::string(member);
    }
    m_Error = AssetPath::Printable(m_File) + ": " +
              (path.empty() ? std::string("/") : AssetPath::Printable(path)) + ": " + what;
}

void ReadContext::Fail(const std::string& what) {
    FailHere(what);
}

void ReadContext::FailHere(const std::string& what) {
    // The most precise place wins: the member set by Enter, then the object given to SetCurrent,
    // then the whole document.
    if (m_At.first != nullptr) {
        Fail(*m_At.first, m_At.second, what);
    } else {
        Fail(m_Current != nullptr ? *m_Current : m_Doc, "", what);
    }
}

bool ReadContext::CheckFormat(const Json& doc, std::string_view expected) {
    if (!doc.is_object()) {
        Fail(doc, "", "expected a JSON object");
        return false;
    }
    const Json* format = Take(doc, "format");
    if (format == nullptr) {
        // Take also answers null when an earlier error stands, so null alone does not prove that
        // the member is missing.
        if (Ok()) {
            Fail(doc, "format", "missing, expected \"" + std::string(expected) + "\"");
        }
        return false;
    }
    // The type test has to come first, because get_ref throws on a value that is not a string.
    if (!format->is_string() || format->get_ref<const std::string&>() != expected) {
        Fail(doc, "format", "expected \"" + std::string(expected) + "\"");
        return false;
    }
    return true;
}

const Json* ReadContext::Take(const Json& object, std::string_view member) {
    // This is where reads stop after an error: Take answers null, so Read returns false and the
    // field stays as it was.
    if (!Ok() || !object.is_object()) {
        return nullptr;
    }
    auto it = object.find(member);
    if (it == object.end()) {
        return nullptr;
    }
    // The object's address is part of the entry, so "name" taken from one object does not count as
    // taken from another. Taking a member twice is harmless.
    m_Taken.emplace(&object, std::string(member));
    return &*it;
}

bool ReadContext::CheckMembers(const Json& object) {
    if (!Ok() || !object.is_object()) {
        return Ok();
    }
    // nlohmann::json keeps keys sorted, so with unknown members "b" and "a" the error names "a",
    // whatever their order in the file.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key == "//") {
            continue;
        }
        if (m_Taken.find(std::pair<const Json*, std::string>(&object, key)) == m_Taken.end()) {
            Fail(object, key, "unknown member");
            return false;
        }
    }
    return true;
}

engine::Node* ReadContext::Node(std::string_view path) {
    if (!Ok()) {
        return nullptr;
    }
    // Without a resolver every path counts as unresolved and ends in the error below.
    engine::Node* node = m_Resolver ? m_Resolver(path) : nullptr;
    if (node == nullptr) {
        FailHere("unresolved node path \"" + AssetPath::Printable(path) + "\"");
    }
    return node;
}

bool ReadContext::ReadNode(const Json& object, std::string_view member, Ref<engine::Node>& field) {
    std::string path;
    if (!Read(object, member, path)) {
        return false;
    }
    // Has to live until the return, so that an error raised inside Node names this member instead
    // of the current object.
    Enter enter(*this, object, member);
    field = Ref<engine::Node>(Node(path));
    return Ok();
}

// The part of Asset that does not depend on the type: isA carries the dynamic_cast test for the
// wanted class, while wanted only supplies its name for the message.
Object* ReadContext::FindAsset(const std::string& address, const std::type_info& wanted,
                               bool (*isA)(Object*)) {
    if (!Ok()) {
        return nullptr;
    }
    if (address.empty()) {
        return nullptr;  // an empty address is no reference
    }
    if (m_Assets == nullptr || !m_Assets->Has(address)) {
        FailHere("\"" + AssetPath::Printable(address) + "\" is not a reference of an asset member");
        return nullptr;
    }
    Object* object = m_Assets->Find(address);
    // A declared reference that has no object passes through as null without an error. The null
    // test also guards typeid(*object), which reads the object's real class.
    if (object != nullptr && !isA(object)) {
        FailHere("\"" + AssetPath::Printable(address) + "\" is a " + TypeName(typeid(*object)) +
                 ", expected a " + TypeName(wanted));
        return nullptr;
    }
    return object;
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          bool& field) {
    if (!value.is_boolean()) {
        Fail(object, member, "expected true or false");
        return false;
    }
    field = value.get<bool>();
    return true;
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          int32_t& field) {
    // True for signed and unsigned integers. A float counts too when it has no fraction, so 3.0 is
    // accepted and 3.5 is not.
    bool whole = value.is_number_integer();
    if (value.is_number_float()) {
        double d = value.get<double>();
        whole = std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 3e9;
    }
    if (!whole) {
        Fail(object, member, "expected a whole number");
        return false;
    }
    // A double holds every 32-bit integer exactly, so the range test is exact at both ends, and
    // the cast after it cannot overflow.
    double d = value.get<double>();
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) {
        Fail(object, member, "expected a 32-bit whole number");
        return false;
    }
    field = static_cast<int32_t>(d);
    return true;
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          float& field) {
    if (!FiniteFloat(value, field)) {
        Fail(object, member, "expected a finite number");
        return false;
    }
    return true;
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          double& field) {
    // Unlike the float overload this has no FLT_MAX limit, so 1e300 is accepted.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        Fail(object, member, "expected a finite number");
        return false;
    }
    field = value.get<double>();
    return true;
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          std::string& field) {
    if (!value.is_string()) {
        Fail(object, member, "expected a text");
        return false;
    }
    field = value.get<std::string>();
    return true;
}

bool ReadContext::Numbers(const Json& object, std::string_view member, const Json& value,
                          std::size_t n, float* out) {
    // The size is tested before any element is read. On a bad element the loop stops with out
    // partly filled: [1, "x", 3] writes only out[0]. Callers therefore pass a local array and copy
    // it after success.
    bool good = value.is_array() && value.size() == n;
    for (std::size_t i = 0; good && i < n; ++i) {
        good = FiniteFloat(value[i], out[i]);
    }
    if (!good) {
        Fail(object, member, "expected " + std::to_string(n) + " finite numbers");
    }
    return good;
}

// Vectors and colours: exactly their length of finite numbers.
bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          Vec2& field) {
    float v[2];
    // The comma expression assigns the field only when Numbers succeeded, and then yields true.
    return Numbers(object, member, value, 2, v) && (field = {v[0], v[1]}, true);
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          Vec3& field) {
    float v[3];
    return Numbers(object, member, value, 3, v) && (field = {v[0], v[1], v[2]}, true);
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          Vec4& field) {
    float v[4];
    return Numbers(object, member, value, 4, v) && (field = {v[0], v[1], v[2], v[3]}, true);
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          Color& field) {
    float v[4];
    // All four numbers are required, so [1, 0, 0] is an error.
    return Numbers(object, member, value, 4, v) && (field = {v[0], v[1], v[2], v[3]}, true);
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          std::vector<float>& field) {
    if (!value.is_array()) {
        Fail(object, member, "expected a list of finite numbers");
        return false;
    }
    // Filled aside and moved in at the end, so a bad element leaves the field's old contents
    // whole. An empty array is valid and empties the field.
    std::vector<float> out(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!FiniteFloat(value[i], out[i])) {
            Fail(object, member, "expected a list of finite numbers");
            return false;
        }
    }
    field = std::move(out);
    return true;
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          std::vector<std::string>& field) {
    if (!value.is_array()) {
        Fail(object, member, "expected a list of texts");
        return false;
    }
    std::vector<std::string> out;
    for (const Json& item : value) {
        if (!item.is_string()) {
            Fail(object, member, "expected a list of texts");
            return false;
        }
        out.push_back(item.get<std::string>());
    }
    field = std::move(out);
    return true;
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          std::vector<Vec3>& field) {
    if (!value.is_array()) {
        Fail(object, member, "expected a list of points");
        return false;
    }
    std::vector<Vec3> out(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        float v[3];
        // The list acts as the object and the index as the member, so the error points at the
        // element: a bad third point of "points" in the document is reported at "/points/2".
        if (!Numbers(value, std::to_string(i), value[i], 3, v)) {
            return false;
        }
        out[i] = {v[0], v[1], v[2]};
    }
    field = std::move(out);
    return true;
}

bool ReadContext::Convert(const Json& object, std::string_view member, const Json& value,
                          std::vector<std::vector<float>>& field) {
    if (!value.is_array()) {
        Fail(object, member, "expected a list of lists of finite numbers");
        return false;
    }
    std::vector<std::vector<float>> out(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Each inner list goes through the float list overload, which reports its own error under
        // the index. Inner lists may be empty or differ in length; no shape is checked here.
        if (!Convert(value, std::to_string(i), value[i], out[i])) {
            return false;
        }
    }
    field = std::move(out);
    return true;
}

}  // namespace platform::engine
