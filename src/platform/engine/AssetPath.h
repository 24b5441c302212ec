#pragma once
#include <string>
#include <string_view>

namespace platform::engine {

// The forms of addresses, location ids and URLs the asset system accepts. Addresses and ids come
// from table files and servers, so anything that could make a load read outside the package
// folder or the remote root is refused: absolute paths, "." and ".." segments, and every
// character with a meaning to a file system or a URL (escapes, queries, fragments, user info,
// back slashes, blanks, control bytes).
class AssetPath {
public:
    // A path relative to a folder: segments of letters, digits and "-_.~" joined by "/".
    static bool IsSafeRelativePath(std::string_view path);
    // "http://host[:port]/path", "https://..." or "file:///path" whose path is made of safe
    // segments.
    static bool IsSafeRemoteUrl(std::string_view url);
    static bool IsHttpUrl(std::string_view url);
    static bool IsFileUrl(std::string_view url);
    // Whether a location id names a remote asset rather than a file of the package folder.
    static bool IsRemoteId(std::string_view id);
    // The local path of a safe file:// URL.
    static std::string FileUrlPath(std::string_view url);
    // The last segment without its extension.
    static std::string AssetName(std::string_view id);
    // A text fit for a log line: bytes outside printable ASCII become \xNN, so an address cannot
    // forge or break lines.
    static std::string Printable(std::string_view text);
};

}  // namespace platform::engine
