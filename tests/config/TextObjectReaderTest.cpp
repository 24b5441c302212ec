#include "config/TextObjectReader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "ConfigTestUtil.h"
#include "config/ConfigManager.h"

using namespace game;
using game::test::Bytes;

namespace {

using Texts = std::unordered_map<std::string, std::string>;

// What the full JSON reader makes of a language file: each member with a name, its value as
// text.
Texts ThroughTheDocument(const std::string& bytes) {
    Texts texts;
    auto doc = nlohmann::json::parse(bytes);
    for (const auto& [key, value] : doc.items()) {
        if (!key.empty()) {
            texts[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
    return texts;
}

// The quick reader takes the common form and must read it exactly as the document does.
TEST(TextObjectReaderTest, ReadsPlainTextObjectsAsTheDocumentDoes) {
    const std::string cases[] = {
        "{}",
        " \t\r\n{ } \n",
        "\xEF\xBB\xBF{\"1\":\"a\"}",
        "{\"1001\":\"确定\",\"cancel\":\"取消\"}",
        "{\n \"a\" : \"x\" ,\n \"b\":\"\"\n}\n",
        "{\"5\":\"first\",\"5\":\"second\",\"\":\"hidden\"}",
        "{\"esc\":\"q\\\" b\\\\ s\\/ \\b\\f\\n\\r\\t end\"}",
        "{\"utf8\":\"\xC2\xA0 \xE0\xA0\x80 \xED\x9F\xBF \xEF\xBF\xBF \xF0\x90\x80\x80 "
        "\xF4\x8F\xBF\xBF\x7F\"}",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        Texts texts;
        ASSERT_TRUE(TextObjectReader::Read(Bytes(bytes), texts));
        EXPECT_EQ(texts, ThroughTheDocument(bytes));
    }
}

// Everything else is left to the full reader, which the language loader then runs.
TEST(TextObjectReaderTest, LeavesEverythingElseToTheFullReader) {
    const std::string cases[] = {
        "",
        "[1]",
        "\"text\"",
        "{\"n\":12}",
        "{\"b\":true}",
        "{\"z\":null}",
        "{\"o\":{\"a\":\"b\"}}",
        "{\"l\":[\"a\"]}",
        "{\"u\":\"\\u786e\"}",
        "{\"x\":\"\\x\"}",
        "{\"c\":\"a\x01z\"}",
        "{\"1\":\"a\"} x",
        "{\"1\":\"a\",}",
        "{\"1\" \"a\"}",
        "{\"1\":\"a\"",
        "{\"1\":\"a",
        "\xEF\xBB{}",
        "{\"bad\":\"\xC3\x28\"}",
        "{\"overlong\":\"\xC0\xAF\"}",
        "{\"overlong\":\"\xE0\x9F\xBF\"}",
        "{\"surrogate\":\"\xED\xA0\x80\"}",
        "{\"overlong\":\"\xF0\x8F\xBF\xBF\"}",
        "{\"beyond\":\"\xF4\x90\x80\x80\"}",
        "{\"lead\":\"\xF5\x80\x80\x80\"}",
        "{\"cut\":\"\xE4\xB8\"}",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        Texts texts;
        EXPECT_FALSE(TextObjectReader::Read(Bytes(bytes), texts));
    }
}

TEST(TextObjectReaderTest, LanguageFileOutsideTheCommonFormStillLoadsThroughTheDocument) {
    ConfigManager manager;
    ASSERT_TRUE(manager.LoadLanguageFile("UIBase.bytes",
                                         Bytes("{\"u\":\"\\u786e\\u5b9a\",\"n\":-3,\"t\":\"x\"}")));
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, "u"), "确定");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, "n"), "-3");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, "t"), "x");
}

}  // namespace
