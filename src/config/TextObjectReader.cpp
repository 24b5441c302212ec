#include "config/TextObjectReader.h"

#include <string>
#include <string_view>
#include <utility>

namespace game {

namespace {

// Where the run of plain text that starts at `at` ends: at a quote, a backslash, a control
// character or the end of the bytes; null when the run holds a byte sequence that is not
// well-formed UTF-8 (overlong forms, surrogates and code points beyond U+10FFFF included).
const uint8_t* PassPlainText(const uint8_t* at, const uint8_t* end) {
    while (at != end) {
        const uint8_t c = *at;
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\') {
                return at;
            }
            ++at;
            continue;
        }
        const std::ptrdiff_t left = end - at;
        if (c >= 0xC2 && c <= 0xDF) {
            if (left < 2 || (at[1] & 0xC0) != 0x80) {
                return nullptr;
            }
            at += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (left < 3 || (at[1] & 0xC0) != 0x80 || (at[2] & 0xC0) != 0x80 ||
                (c == 0xE0 && at[1] < 0xA0) || (c == 0xED && at[1] > 0x9F)) {
                return nullptr;
            }
            at += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (left < 4 || (at[1] & 0xC0) != 0x80 || (at[2] & 0xC0) != 0x80 ||
                (at[3] & 0xC0) != 0x80 || (c == 0xF0 && at[1] < 0x90) ||
                (c == 0xF4 && at[1] > 0x8F)) {
                return nullptr;
            }
            at += 4;
        } else {
            return nullptr;
        }
    }
    return at;
}

class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes)
        : m_At(bytes.data()), m_End(bytes.data() + bytes.size()) {}

    bool AtEnd() const { return m_At == m_End; }
    bool Peek(uint8_t c) const { return m_At != m_End && *m_At == c; }
    bool Take(uint8_t c) {
        if (!Peek(c)) {
            return false;
        }
        ++m_At;
        return true;
    }
    void SkipBlanks() {
        while (m_At != m_End && (*m_At == ' ' || *m_At == '\t' || *m_At == '\n' || *m_At == '\r')) {
            ++m_At;
        }
    }
    // A string after its opening quote, up to and past its closing quote. A string without
    // escapes is given as it stands in the bytes; one with escapes is decoded into scratch.
    bool ReadString(std::string& scratch, std::string_view& out) {
        const uint8_t* start = m_At;
        const uint8_t* at = PassPlainText(m_At, m_End);
        if (at == nullptr || at == m_End) {
            return false;
        }
        if (*at == '"') {
            out = std::string_view(reinterpret_cast<const char*>(start),
                                   static_cast<std::size_t>(at - start));
            m_At = at + 1;
            return true;
        }
        scratch.clear();
        while (true) {
            scratch.append(reinterpret_cast<const char*>(start),
                           static_cast<std::size_t>(at - start));
            m_At = at;
            if (m_At == m_End) {
                return false;
            }
            if (*m_At == '"') {
                ++m_At;
                out = scratch;
                return true;
            }
            if (*m_At != '\\' || !ReadEscape(scratch)) {
                return false;  // a control character or an escape left to the full reader
            }
            start = m_At;
            at = PassPlainText(m_At, m_End);
            if (at == nullptr) {
                return false;
            }
        }
    }

private:
    bool ReadEscape(std::string& out) {
        if (m_End - m_At < 2) {
            return false;
        }
        char decoded = 0;
        switch (m_At[1]) {
            case '"':
                decoded = '"';
                break;
            case '\\':
                decoded = '\\';
                break;
            case '/':
                decoded = '/';
                break;
            case 'b':
                decoded = '\b';
                break;
            case 'f':
                decoded = '\f';
                break;
            case 'n':
                decoded = '\n';
                break;
            case 'r':
                decoded = '\r';
                break;
            case 't':
                decoded = '\t';
                break;
            default:
                return false;  // \u and anything unknown
        }
        out.push_back(decoded);
        m_At += 2;
        return true;
    }

    const uint8_t* m_At;
    const uint8_t* m_End;
};

std::size_t CountQuotes(std::span<const uint8_t> bytes) {
    std::size_t count = 0;
    for (uint8_t b : bytes) {
        count += b == '"' ? 1 : 0;
    }
    return count;
}

}  // namespace

bool TextObjectReader::Read(std::span<const uint8_t> bytes, TextMap& texts) {
    Cursor in(bytes);
    // The byte-order mark that the JSON reader passes over.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        in = Cursor(bytes.subspan(3));
    }
    in.SkipBlanks();
    if (!in.Take('{')) {
        return false;
    }
    // Every member takes at least four quotes, and no text is longer decoded than written:
    // room for that many texts and bytes stores the whole file without a further allocation.
    texts.Reserve(CountQuotes(bytes) / 4, bytes.size());
    in.SkipBlanks();
    if (!in.Take('}')) {
        std::string keyScratch;
        std::string valueScratch;
        std::string_view key;
        std::string_view value;
        while (true) {
            if (!in.Take('"') || !in.ReadString(keyScratch, key)) {
                return false;
            }
            in.SkipBlanks();
            if (!in.Take(':')) {
                return false;
            }
            in.SkipBlanks();
            if (!in.Take('"') || !in.ReadString(valueScratch, value)) {
                return false;
            }
            if (!key.empty()) {
                texts.Set(key, value);
            }
            in.SkipBlanks();
            if (in.Take('}')) {
                break;
            }
            if (!in.Take(',')) {
                return false;
            }
            in.SkipBlanks();
        }
    }
    in.SkipBlanks();
    return in.AtEnd();
}

}  // namespace game
