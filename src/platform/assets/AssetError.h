#pragma once
#include <stdexcept>
#include <string>

namespace platform::assets {

// The one error the asset system lets travel: a load that raised ends its Wait() task faulted
// with this, and the awaiting caller receives it.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& what) : std::runtime_error(what) {}
};

// What a test makes a load of one address do (AssetSystem::Inject).
enum class AssetFault {
    None,          // load normally again
    Fail,          // complete Failed
    Raise,         // complete Failed with an error that faults Wait()
    NoOperation,   // no operation starts: an invalid handle, no callback
    InvalidScene,  // a scene load succeeds with an invalid instance
};

// What happened to the typed loads of one address since the last Reset.
struct AssetStats {
    int started = 0;
    int succeeded = 0;
    int failed = 0;
    // Handles that hold the address's object now.
    int held = 0;
    int released = 0;
};

}  // namespace platform::assets
