/*
 * Splits one body into typed sections and gives each payload to a callback through a temporary
 * stream. Two limits run side by side: the declared count, reduced by each section's declared
 * size, and the bytes the outer reader still holds. The smaller one bounds what a payload may
 * take. The buffer and stream are reused, so a payload reader is good only during its callback.
 */
#include "data/SectionedBody.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZvLog.h"
#include "net/BinaryReader.h"
#include "net/ByteStream.h"

namespace game {

namespace {

// A section's type and length.
constexpr int64_t kHeaderSize = 5;

std::string Where(std::string_view owner, uint8_t type) {
    return std::string(owner) + ": section of type " + std::to_string(type);
}

}  // namespace

void SectionedBody::Walk(BinaryReader& reader, int32_t n, std::string_view owner,
                         const SectionReader& read) {
    uint8_t pad = 0;
    if (!reader.ReadUInt8(pad)) {
        return;
    }
    // 64 bits: a run of large declared lengths must not wrap the count back above 0.
    int64_t remaining = int64_t{n} - 1;
    std::vector<uint8_t> bytes;
    ByteStream stream;
    while (remaining > 0) {
        // Tested up front, so the two header reads below cannot run short and need no test of
        // their own.
        if (reader.Remaining() < kHeaderSize) {
            ZvLog::Warning(std::string(owner) + ": the body ends inside a section header, " +
                           std::to_string(remaining) + " bytes were declared");
            return;
        }
        uint8_t type = 0;
        int32_t length = 0;
        reader.ReadUInt8(type);
        reader.ReadInt32(length);
        if (length < 0) {
            ZvLog::Warning(Where(owner, type) + " declares the negative length " +
                           std::to_string(length) + "; the rest of the body is passed over");
            return;
        }
        // With 3 declared bytes remaining, 3 - 5 would be negative; the floor makes it 0.
        const int64_t bodyLeft = std::max<int64_t>(remaining - kHeaderSize, 0);
        const int64_t left = std::min(reader.Remaining(), bodyLeft);
        // With 20 declared bytes remaining, 30 in the reader and a length of 40, left and take are
        // both 15.
        const int64_t take = std::min<int64_t>(length, left);
        bytes.clear();
        reader.ReadBytes(static_cast<std::size_t>(take), bytes);
        stream.Assign(bytes);
        BinaryReader payload(stream);
        if (!read(type, payload) || payload.Failed()) {
            ZvLog::Warning(Where(owner, type) + " does not fit its " + std::to_string(take) +
                           " bytes; the walk ends there");
            return;
        }
        if (length > left) {
            ZvLog::Warning(Where(owner, type) + " declares " + std::to_string(length) + " bytes, " +
                           std::to_string(left) + " are left; the walk ends there");
            return;
        }
        remaining -= int64_t{length} + kHeaderSize;
    }
}

}  // namespace game
