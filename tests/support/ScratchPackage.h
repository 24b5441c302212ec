#pragma once
// A package folder of its own for a test of typed assets: files and catalog rows written from
// code, the application's data path pointing at it while it lives.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"

namespace zvtest {

class ScratchPackage {
public:
    ScratchPackage() {
        static int counter = 0;
        m_Folder = std::filesystem::temp_directory_path() /
                   ("zv_package_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        platform::engine::Application::Instance().SetDataPath(m_Folder.string());
        platform::assets::AssetSystem::Instance().ReloadCatalog();
    }
    ~ScratchPackage() {
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    ScratchPackage(const ScratchPackage&) = delete;
    ScratchPackage& operator=(const ScratchPackage&) = delete;

    std::string Folder() const { return m_Folder.string(); }

    // A file of the package at its location ("models/knight.prefab.json").
    void Write(const std::string& location, const std::string& bytes) {
        std::filesystem::path path = m_Folder / location;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A catalog row; the catalog is written again and read at the next load.
    void Row(const std::string& address, const std::string& location) {
        m_Catalog[address] = location;
        Write(platform::assets::AssetSystem::CATALOG_FILE, m_Catalog.dump(2));
        platform::assets::AssetSystem::Instance().ReloadCatalog();
    }
    // Both: the file and the row that leads its address there.
    void Add(const std::string& address, const std::string& location, const std::string& bytes) {
        Write(location, bytes);
        Row(address, location);
    }

private:
    std::filesystem::path m_Folder;
    nlohmann::json m_Catalog = nlohmann::json::object();
};

}  // namespace zvtest
