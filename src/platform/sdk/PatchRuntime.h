#pragma once
#include <cstdint>
#include <istream>
#include <mutex>
#include <vector>

namespace platform::sdk {

// The hot-patch runtime, headless: its load operation takes the bytes of a verified patch. It
// records what it was given and patches nothing, so the client behaves as shipped. Any thread.
class PatchRuntime {
public:
    static PatchRuntime& Instance();

    // Reads the whole stream; false (and nothing recorded) when the stream fails.
    bool Load(std::istream& stream);

    // The patches loaded, oldest first.
    std::vector<std::vector<uint8_t>> Loaded() const;
    void Reset();

private:
    PatchRuntime() = default;

    mutable std::mutex m_Lock;
    std::vector<std::vector<uint8_t>> m_Loaded;
};

}  // namespace platform::sdk
