// The address forms the engine's readers and the asset system accept.
#include <gtest/gtest.h>

#include "platform/engine/AssetPath.h"

using platform::engine::AssetPath;

namespace {

TEST(AssetPathTest, SafeFormsAcceptOrdinaryNamesAndUrls) {
    for (const char* path : {"a.txt", "ui/common_fui.json", "Card-1_x.v2.bytes", "~a"}) {
        EXPECT_TRUE(AssetPath::IsSafeRelativePath(path)) << path;
    }
    // A port, a doubled slash inside the path and the file scheme are all accepted.
    for (const char* url : {"http://127.0.0.1:8080/cdn/_res/ui.bundle", "https://cdn.example/a.b",
                            "http://h/cdn//_res/x", "file:///tmp/cdn/_res/x"}) {
        EXPECT_TRUE(AssetPath::IsSafeRemoteUrl(url)) << url;
    }
    // The name loses its directories and only the last extension, so "ui/game.logic.patch" gives
    // "game.logic", not "game". A name without a dot comes back whole.
    EXPECT_EQ(AssetPath::AssetName("ui/game.logic.patch"), "game.logic");
    EXPECT_EQ(AssetPath::AssetName("http://h/_res/ui.bundle"), "ui");
    EXPECT_EQ(AssetPath::AssetName("noext"), "noext");
}

}  // namespace
