// Feeds arbitrary bytes to the frame decoder: once as one read and once in reads of a size the
// input picks, as the connection does. Both runs must agree on the payloads and on whether the
// stream is refused, and the decode buffer never keeps more than one unfinished frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "net/TcpEnDecode.h"

namespace {

struct Run {
    bool ok = true;
    std::vector<std::vector<uint8_t>> payloads;
};

Run Decode(const uint8_t* data, std::size_t size, std::size_t step) {
    game::TcpEnDecode codec(nullptr);
    game::ByteStream stream;
    game::BinaryReader reader(stream);
    Run run;
    for (std::size_t at = 0; at < size && run.ok; at += step) {
        std::size_t n = size - at < step ? size - at : step;
        stream.SetPosition(stream.Length());
        stream.Write({data + at, n});
        run.ok = codec.Decode(reader, [&](std::vector<uint8_t>&& payload) {
            if (payload.size() > game::wire::kMaxPayloadSize)
                std::abort();
            run.payloads.push_back(std::move(payload));
        });
        if (run.ok && stream.Length() >= game::wire::kMaxPackSize)
            std::abort();
    }
    return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    std::size_t step = static_cast<std::size_t>(data[0]) + 1;
    Run whole = Decode(data + 1, size - 1, size);
    Run pieces = Decode(data + 1, size - 1, step);
    if (whole.ok != pieces.ok || whole.payloads != pieces.payloads) {
        std::abort();
    }
    return 0;
}
