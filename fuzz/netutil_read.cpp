// Runs a sequence of message reads, chosen by the input, over a payload taken from the input.
// Every read either consumes exactly its width or fails without moving, and the position never
// leaves the reader's limits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/Guid.h"
#include "net/NetUtil.h"
#include "platform/engine/EngineLog.h"

namespace {

// Aborts instead of using assert, so the checks still run when NDEBUG is defined and a broken rule
// ends the run as a crash.
void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The static's initializer runs on the first input only, which does the set-up without an
    // LLVMFuzzerInitialize.
    static bool quiet = [] {
        platform::engine::EngineLog::Instance().SetEcho(false);
        return true;
    }();
    (void)quiet;
    if (size < 1) {
        return 0;
    }
    // Byte 0 gives 0 to 32 operations, one byte each, and the rest is payload: with 10 bytes and a
    // first byte of 35, 35 % 33 = 2 operations and 7 payload bytes.
    std::size_t opCount = data[0] % 33;
    if (size < 1 + opCount) {
        return 0;
    }
    const uint8_t* ops = data + 1;
    const uint8_t* payload = ops + opCount;
    std::size_t payloadSize = size - 1 - opCount;

    game::NetUtil* util = game::NetUtil::GetInstance();
    // Only an empty payload may be refused; a refusal of anything longer aborts.
    if (!util->SetReadData(payload, static_cast<int64_t>(payloadSize))) {
        Check(payloadSize == 0);
        return 0;
    }
    game::BinaryReader& r = util->m_ReadBr;
    for (std::size_t i = 0; i < opCount; ++i) {
        uint8_t op = ops[i];
        int64_t before = util->GetReadCurPos();
        // A position past the loaded bytes leaves nothing to read (but 0-byte reads still succeed).
        int64_t available = std::max<int64_t>(0, util->m_ReadMs.Length() - before);
        // The read runs while the arguments are evaluated, so before and available still describe
        // the state ahead of it. A read must succeed exactly when enough bytes remain.
        auto consumed = [&](int64_t width, bool ok) {
            Check(ok == (available >= width));
            Check(util->GetReadCurPos() == before + (ok ? width : 0));
        };
        // The same byte picks the operation and, through its high bits, the operand.
        switch (op % 11) {
            case 0: {
                uint8_t v;
                consumed(1, r.ReadUInt8(v));
                break;
            }
            case 1: {
                uint16_t v;
                consumed(2, r.ReadUInt16(v));
                break;
            }
            case 2: {
                uint32_t v;
                consumed(4, r.ReadUInt32(v));
                break;
            }
            case 3: {
                int32_t v;
                consumed(4, r.ReadInt32(v));
                break;
            }
            // Widths run from 0 (op 4) to 15 (op 246).
            case 4: {
                std::vector<uint8_t> bytes;
                consumed(op >> 4, r.ReadBytes(op >> 4, bytes));
                break;
            }
            case 5: {
                // Fixed text: either the whole width, or nothing when it runs past the end
                // before a 0 byte.
                int32_t width = (op >> 3) * 40;
                // Op 16 asks for 80 bytes and op 214 for 1040. From 1024 up, the text must stay
                // empty and the position unmoved, whatever the call returns.
                std::string text;
                bool ok = util->ReadTextTrim(width, text);
                Check(text.size() <= static_cast<std::size_t>(width < 1024 ? width : 0));
                Check(util->GetReadCurPos() == (ok && width < 1024 ? before + width : before));
                break;
            }
            case 6: {
                std::string text;
                bool ok = r.ReadCountedText(text);
                // A success moves past a count byte, the text and one trailing byte, so "abc"
                // takes 5.
                Check(ok ? util->GetReadCurPos() ==
                               before + 1 + static_cast<int64_t>(text.size()) + 1
                         : util->GetReadCurPos() == before);
                break;
            }
            case 7: {
                game::Guid guid;
                consumed(16, guid.ReadGuid(&r));
                break;
            }
            case 8: {
                // Op 8 gives -1, which must be refused, and op 19 gives 2199. The limit is
                // m_ReadMaxSize, not the loaded length, so the position can pass the payload.
                int64_t pos = static_cast<int64_t>(op >> 4) * 2200 - 1;
                bool ok = util->SetReadPos(pos);
                Check(ok == (pos >= 0 && pos <= game::NetUtil::m_ReadMaxSize));
                Check(util->GetReadCurPos() == (ok ? pos : before));
                break;
            }
            case 9: {
                // Steps run from -1 (op 9) to 14 (op 251).
                int64_t step = static_cast<int64_t>(op >> 4) - 1;
                bool ok = util->MoveReadPos(step);
                Check(util->GetReadCurPos() == (ok ? before + step : before));
                break;
            }
            default: {
                int8_t v;
                consumed(1, r.ReadInt8(v));
                break;
            }
        }
        Check(util->GetReadCurPos() >= 0 && util->GetReadCurPos() <= game::NetUtil::m_ReadMaxSize);
    }
    // The NetUtil instance outlives this call, so the payload is dropped before the next input.
    util->ClearReadData();
    return 0;
}
