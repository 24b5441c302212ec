/*
 * Decides which addresses and URLs may be loaded, and takes names and local paths out of them. The
 * checks work by allowlist: a path is cut at each '/' and every character must be one of a small
 * set, so anything unlisted is refused without being named. The functions keep no state and do not
 * touch the file system.
 */
#include "platform/engine/AssetPath.h"

#include <cstdio>

namespace platform::engine {

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";
constexpr std::string_view kFile = "file://";

bool IsSegmentChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '_' || ch == '.' || ch == '~';
}

// Segments joined by "/"; an empty segment only where allowEmpty (a URL path may hold "//").
bool AreSafeSegments(std::string_view path, bool allowEmpty) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find('/', start);
        std::string_view segment = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Dots are allowed characters, so "a/../b" would pass the loop below; this test on the
        // whole segment refuses it. Names such as "a..b" still pass.
        if (segment == "." || segment == "..") {
            return false;
        }
        if (segment.empty() && !allowEmpty) {
            return false;
        }
        for (char ch : segment) {
            if (!IsSegmentChar(ch)) {
                return false;
            }
        }
        // The last segment has been checked by now. For "a/" that segment is the empty one after
        // the slash, so a trailing slash fails unless allowEmpty is set.
        if (end == std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
}

bool IsAuthorityChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '.' || ch == ':';
}

}  // namespace

bool AssetPath::IsSafeRelativePath(std::string_view path) {
    return !path.empty() && path.front() != '/' && AreSafeSegments(path, false);
}

bool AssetPath::IsHttpUrl(std::string_view url) {
    return url.starts_with(kHttp) || url.starts_with(kHttps);
}

bool AssetPath::IsFileUrl(std::string_view url) {
    return url.starts_with(kFile);
}

bool AssetPath::IsRemoteId(std::string_view id) {
    return IsHttpUrl(id) || IsFileUrl(id);
}

bool AssetPath::IsSafeRemoteUrl(std::string_view url) {
    std::string_view rest;
    if (IsFileUrl(url)) {
        rest = url.substr(kFile.size());
        // No host: the path is absolute on this machine.
        return rest.size() > 1 && rest.front() == '/' && rest.back() != '/' &&
               AreSafeSegments(rest.substr(1), true);
    }
    if (url.starts_with(kHttps)) {
        rest = url.substr(kHttps.size());
    } else if (url.starts_with(kHttp)) {
        rest = url.substr(kHttp.size());
    } else {
        return false;
    }
    std::size_t slash = rest.find('/');
    if (slash == 0 || slash == std::string_view::npos) {
        return false;
    }
    for (char ch : rest.substr(0, slash)) {
        if (!IsAuthorityChar(ch)) {
            return false;
        }
    }
    std::string_view path = rest.substr(slash + 1);
    return !path.empty() && path.back() != '/' && AreSafeSegments(path, true);
}

std::string AssetPath::FileUrlPath(std::string_view url) {
    return std::string(url.substr(kFile.size()));
}

std::string AssetPath::AssetName(std::string_view id) {
    std::size_t slash = id.rfind('/');
    std::string_view file = slash == std::string_view::npos ? id : id.substr(slash + 1);
    // The last dot counts, so "ui/icon.small.png" gives "icon.small". A dot in front is part of
    // the name, so ".hidden" stays whole.
    std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

std::string AssetPath::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char ch : text) {
        // The back slash is escaped too, to "\x5c", so that a text holding the four characters
        // "\x0a" cannot be mistaken for an escaped newline.
        if (ch < 0x20 || ch > 0x7e || ch == '\\') {
            // Room for the back slash, the 'x', two digits and the terminator. Two digits are
            // enough because ch is unsigned.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", ch);
            out += buf;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

}  // namespace platform::engine
