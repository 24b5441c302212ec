/*
 * Drives one connection from the peer's side: it sends frames, raw bytes or cut pieces, and
 * records and decodes what the client sends. StartReading starts one read, and OnRead stores the
 * bytes, wakes the waiting calls, runs the handler and starts the next read. m_Lock guards the
 * received data and m_Changed signals its changes. UseKeys or SendKeyFrame has to set the keys
 * before scrambled frames are exchanged.
 */
#include "testpeer/PeerLink.h"

#include <thread>

#include "net/BinaryWriter.h"

namespace testpeer {

PeerLink::PeerLink(std::shared_ptr<game::TcpClient> socket, std::size_t index)
    : m_Socket(std::move(socket)), m_Index(index), m_ReadBuffer(4096) {
    m_Codec.UseWorkingKeys(0, 0);
}

void PeerLink::UseKeys(uint32_t recvValue, uint32_t sendValue) {
    // What the client sends is scrambled with its send key, and the other way round.
    m_Codec.UseWorkingKeys(game::TcpEnDecode::GetEncryptKey(sendValue),
                           game::TcpEnDecode::GetEncryptKey(recvValue));
}

bool PeerLink::SendKeyFrame(uint32_t recvValue, uint32_t sendValue) {
    // The keys change before the key frame leaves, so a quick reply already meets the new ones.
    // The key frame itself goes out raw, not through the codec.
    UseKeys(recvValue, sendValue);
    return SendRaw(game::TcpEnDecode::MakeKeyFrame(recvValue, sendValue));
}

// An empty result means that encoding failed, and SendFrame relies on that.
std::vector<uint8_t> PeerLink::Frame(std::span<const uint8_t> payload) {
    game::ByteStream stream;
    game::BinaryWriter writer(stream);
    if (!m_Codec.Encode(writer, payload)) {
        return {};
    }
    auto bytes = stream.Bytes();
    return {bytes.begin(), bytes.end()};
}

bool PeerLink::SendFrame(std::span<const uint8_t> payload) {
    std::vector<uint8_t> frame = Frame(payload);
    return !frame.empty() && SendRaw(frame);
}

bool PeerLink::SendRaw(std::span<const uint8_t> bytes) {
    // A true result from WriteAll means failure, so m_BytesSent counts only writes that succeeded.
    if (m_Socket->WriteAll(bytes.data(), bytes.size())) {
        return false;
    }
    m_BytesSent += bytes.size();
    return true;
}

// Cuts are offsets from the start in rising order: 10 bytes with cuts 3 and 7 go out as 3, 4 and
// 3. A bad cut is noticed only when reached, after earlier pieces were sent.
bool PeerLink::SendSplit(std::span<const uint8_t> bytes, const std::vector<std::size_t>& cuts,
                         std::chrono::milliseconds delay) {
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        if (cut < from || cut > bytes.size()) {
            return false;
        }
        if (!SendRaw(bytes.subspan(from, cut - from))) {
            return false;
        }
        from = cut;
        // Real time on purpose: the pause lets the client's read take the piece alone, which is
        // what a test of cut reads needs; nothing waits on the peer's clock here.
        std::this_thread::sleep_for(delay);
    }
    return SendRaw(bytes.subspan(from));
}

void PeerLink::HalfClose() {
    m_Ended = true;
    m_Socket->ShutdownSend();
}

void PeerLink::Close() {
    m_Ended = true;
    m_Socket->Close();
}

void PeerLink::Reset() {
    m_Ended = true;
    m_Socket->Abort();
}

void PeerLink::SetOnPayload(PayloadHandler handler) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_OnPayload = std::move(handler);
}

std::vector<std::vector<uint8_t>> PeerLink::Payloads() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Payloads;
}

std::vector<uint8_t> PeerLink::RawReceived() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Raw;
}

bool PeerLink::WaitPayloads(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [&] { return m_Payloads.size() >= count; });
}

bool PeerLink::WaitRawBytes(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [&] { return m_Raw.size() >= count; });
}

// Any read error counts as closed, as does a read that could not be started.
bool PeerLink::WaitClientClosed(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [&] { return m_ClientClosed; });
}

bool PeerLink::ClientClosed() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_ClientClosed;
}

bool PeerLink::DecodeFailed() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_DecodeFailed;
}

void PeerLink::StartReading() {
    // The captured pointer keeps the link and its read buffer alive until the read completes. A
    // shared_ptr must already own the link, so the constructor cannot call this.
    auto self = shared_from_this();
    bool started = m_Socket->AsyncRead(
        asio::buffer(m_ReadBuffer),
        [self](std::error_code ec, std::size_t received) { self->OnRead(ec, received); });
    if (!started) {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ClientClosed = true;
        m_Changed.notify_all();
    }
}

void PeerLink::OnRead(std::error_code ec, std::size_t received) {
    std::vector<std::vector<uint8_t>> decoded;
    PayloadHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (ec || received == 0) {
            m_ClientClosed = true;
            m_Changed.notify_all();
            return;
        }
        m_Raw.insert(m_Raw.end(), m_ReadBuffer.begin(), m_ReadBuffer.begin() + received);
        if (!m_DecodeFailed) {
            // Appends at the end, behind whatever the stream still holds, such as the start of a
            // frame cut between reads.
            m_DecodeMs.SetPosition(m_DecodeMs.Length());
            m_DecodeMs.Write({m_ReadBuffer.data(), received});
            bool ok = m_Codec.Decode(m_DecodeBr, [&](std::vector<uint8_t>&& payload) {
                decoded.push_back(std::move(payload));
            });
            // A failure is final: later bytes are only added to m_Raw. Payloads decoded before it
            // are still kept and handled.
            m_DecodeFailed = !ok;
            m_Payloads.insert(m_Payloads.end(), decoded.begin(), decoded.end());
        }
        handler = m_OnPayload;
        m_Changed.notify_all();
    }
    // Called without m_Lock, since a handler may call Payloads(), which takes it. A waiter can
    // wake before the handler has run.
    if (handler) {
        for (const auto& payload : decoded) {
            handler(*this, payload);
        }
    }
    // Counted after the handler, and only then is the next read started, so payloads are handled
    // in order.
    m_BytesHandled += received;
    StartReading();
}

}  // namespace testpeer
