/*
 * Keeps a number per patch name in a small JSON file. The object holds just the path: Get reads
 * the file anew on each call, and Raise reads it again, changes one entry and writes the whole
 * document back through a temporary file, so the entries of other patches are carried over.
 */
#include "services/FixPatchVersionRecord.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/ZvLog.h"
#include "platform/engine/Application.h"

namespace game {

namespace {

nlohmann::json ReadRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nlohmann::json::object();
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        nlohmann::json doc = nlohmann::json::parse(text.str());
        if (doc.is_object()) {
            return doc;
        }
    } catch (const nlohmann::json::exception&) {
    }
    // Reached both by text that does not parse and by valid JSON of another kind, such as an
    // array.
    ZvLog::Error("fix patch version record is damaged: " + path);
    return nlohmann::json::object();
}

}  // namespace

FixPatchVersionRecord FixPatchVersionRecord::OfUserData() {
    return FixPatchVersionRecord(platform::engine::Application::Instance().GetPersistentDataPath() +
                                 "/" + FILE_NAME);
}

uint32_t FixPatchVersionRecord::Get(const std::string& name) const {
    nlohmann::json doc = ReadRecord(m_Path);
    auto it = doc.find(name);
    // A negative number, a fraction, a string or a value above the 32-bit range counts as no
    // version.
    if (it == doc.end() || !it->is_number_unsigned() || *it > UINT32_MAX) {
        return 0;
    }
    return it->get<uint32_t>();
}

bool FixPatchVersionRecord::Raise(const std::string& name, uint32_t version) const {
    // An equal version is already recorded, so this succeeds without touching the file.
    if (version <= Get(name)) {
        return true;
    }
    nlohmann::json doc = ReadRecord(m_Path);
    doc[name] = version;
    std::error_code ec;
    std::filesystem::path target(m_Path);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    // The new text goes to a neighbouring file first, so a failed write leaves the old record
    // whole.
    std::string temp = m_Path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2);
        // Pushes buffered bytes out, so that a write error shows in the check that follows. The
        // enclosing block then closes the stream before the rename.
        out.flush();
        if (!out) {
            ZvLog::Error("fix patch version record cannot be written: " + m_Path);
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        ZvLog::Error("fix patch version record cannot be written: " + m_Path);
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace game
