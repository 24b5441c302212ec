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

Texts Copied(const TextMap& map) {
    Texts texts;
    for (const auto& [key, text] : map) {
        texts.emplace(key, text);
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
        TextMap texts;
        ASSERT_TRUE(TextObjectReader::Read(Bytes(bytes), texts));
        EXPECT_EQ(Copied(texts), ThroughTheDocument(bytes));
        EXPECT_EQ(texts.size(), ThroughTheDocument(bytes).size());
    }
}

// Long texts are passed over in blocks: a character that ends or breaks the run must be met at
// every position of a block, before and after the first block and near the end of the bytes.
TEST(TextObjectReaderTest, ReadsEveryCharacterOfLongTextsWhereverItStands) {
    struct Insert {
        const char* name;
        std::string bytes;
        bool plain;  // the quick reader takes it
    };
    const Insert inserts[] = {
        {"Chinese", "\xE7\xA1\xAE\xE5\xAE\x9A", true},
        {"four-byte", "\xF0\x9F\x98\x80", true},
        {"escape", "\\n", true},
        {"escaped quote", "\\\"", true},
        {"cut sequence", "\xE4\xB8", false},
        {"bad continuation", "\xC3\x28", false},
        {"control", "\x01", false},
        {"unicode escape", "\\u786e", false},
    };
    for (const Insert& insert : inserts) {
        for (std::size_t at = 0; at <= 40; ++at) {
            SCOPED_TRACE(std::string(insert.name) + " at " + std::to_string(at));
            const std::string text =
                std::string(at, 'a') + insert.bytes + std::string(40 - at, 'b');
            for (const std::string& bytes : {"{\"" + text + "\":\"v\"}", "{\"k\":\"" + text + "\"}",
                                             "{\"k\":\"" + text + "\""}) {
                TextMap texts;
                const bool closed = bytes.back() == '}';
                ASSERT_EQ(TextObjectReader::Read(Bytes(bytes), texts), insert.plain && closed);
                if (insert.plain && closed) {
                    EXPECT_EQ(Copied(texts), ThroughTheDocument(bytes));
                }
            }
        }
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
        TextMap texts;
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
