#include "config/TextObjectReader.h"

#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace game {

namespace {

// One character of a run of plain text: the position after it; `at` itself when the character
// ends the run (a quote, a backslash or a control character); null when the bytes are not
// well-formed UTF-8 (overlong forms, surrogates and code points beyond U+10FFFF included).
inline const uint8_t* PassCharacter(const uint8_t* at, const uint8_t* end) {
    const uint8_t c = *at;
    if (c < 0x80) {
        return c < 0x20 || c == '"' || c == '\\' ? at : at + 1;
    }
    const std::ptrdiff_t left = end - at;
    if (c >= 0xC2 && c <= 0xDF) {
        return left < 2 || (at[1] & 0xC0) != 0x80 ? nullptr : at + 2;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || (at[1] & 0xC0) != 0x80 || (at[2] & 0xC0) != 0x80 ||
            (c == 0xE0 && at[1] < 0xA0) || (c == 0xED && at[1] > 0x9F)) {
            return nullptr;
        }
        return at + 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || (at[1] & 0xC0) != 0x80 || (at[2] & 0xC0) != 0x80 ||
            (at[3] & 0xC0) != 0x80 || (c == 0xF0 && at[1] < 0x90) || (c == 0xF4 && at[1] > 0x8F)) {
            return nullptr;
        }
        return at + 4;
    }
    return nullptr;
}

// Where the run of plain text that starts at `at` ends: at a quote, a backslash, a control
// character or the end of the bytes; null when the run is not well-formed UTF-8.
const uint8_t* PassPlainText(const uint8_t* at, const uint8_t* end) {
    while (at != end) {
#if defined(__SSE2__)
        // Sixteen bytes at a time over plain ASCII. The signed compare below 0x20 also stops at
        // every byte from 0x80 up, whose sequences are checked one by one below.
        if (end - at >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i stop =
                _mm_or_si128(_mm_cmplt_epi8(block, _mm_set1_epi8(0x20)),
                             _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')),
                                          _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))));
            const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(stop));
            if (mask == 0) {
                at += 16;
                continue;
            }
            at += __builtin_ctz(mask);
        }
#endif
        // Character by character while the characters are not ASCII (a run of Chinese text)
        // or fewer than a block of bytes is left.
        do {
            const uint8_t* next = PassCharacter(at, end);
            if (next == nullptr || next == at) {
                return next;
            }
            at = next;
        } while (at != end && (*at >= 0x80 || end - at < 16));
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
    std::size_t at = 0;
#if defined(__SSE2__)
    // Each compare adds one to the lanes that hold a quote; the lanes are summed before any
    // can pass 255.
    const __m128i quote = _mm_set1_epi8('"');
    while (bytes.size() - at >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int n = 0; n < 255 && bytes.size() - at >= 16; ++n, at += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&bytes[at]));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(block, quote));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; at < bytes.size(); ++at) {
        count += bytes[at] == '"' ? 1 : 0;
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
