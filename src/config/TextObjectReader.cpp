#include "config/TextObjectReader.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {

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
    // A string after its opening quote, up to and past its closing quote. The text between
    // escapes is checked in place and appended as one run.
    bool ReadString(std::string& out) {
        out.clear();
        while (true) {
            const uint8_t* run = m_At;
            while (m_At != m_End) {
                const uint8_t c = *m_At;
                if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
                    ++m_At;
                } else if (c >= 0x80) {
                    if (!PassMultiByte()) {
                        return false;
                    }
                } else {
                    break;
                }
            }
            out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(m_At - run));
            if (m_At == m_End) {
                return false;
            }
            if (*m_At == '"') {
                ++m_At;
                return true;
            }
            if (*m_At != '\\' || !ReadEscape(out)) {
                return false;  // a control character or an escape left to the full reader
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

    // Passes over one well-formed UTF-8 sequence of two to four bytes.
    bool PassMultiByte() {
        const uint8_t lead = *m_At;
        int follow = 0;
        uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            return false;
        }
        if (m_End - m_At <= follow) {
            return false;
        }
        if (m_At[1] < low || m_At[1] > high) {
            return false;
        }
        for (int i = 2; i <= follow; ++i) {
            if (m_At[i] < 0x80 || m_At[i] > 0xBF) {
                return false;
            }
        }
        m_At += follow + 1;
        return true;
    }

    const uint8_t* m_At;
    const uint8_t* m_End;
};

}  // namespace

bool TextObjectReader::Read(std::span<const uint8_t> bytes,
                            std::unordered_map<std::string, std::string>& texts) {
    Cursor in(bytes);
    // The byte-order mark that the JSON reader passes over.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        in = Cursor(bytes.subspan(3));
    }
    in.SkipBlanks();
    if (!in.Take('{')) {
        return false;
    }
    // Every member takes at least four quotes: room for that many spares the rehashing.
    texts.reserve(texts.size() +
                  static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '"')) / 4);
    in.SkipBlanks();
    if (!in.Take('}')) {
        std::string key;
        std::string value;
        while (true) {
            if (!in.Take('"') || !in.ReadString(key)) {
                return false;
            }
            in.SkipBlanks();
            if (!in.Take(':')) {
                return false;
            }
            in.SkipBlanks();
            if (!in.Take('"') || !in.ReadString(value)) {
                return false;
            }
            if (!key.empty()) {
                texts.insert_or_assign(key, std::move(value));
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
