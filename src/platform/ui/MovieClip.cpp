#include "platform/ui/MovieClip.h"

#include <algorithm>

#include "platform/ui/PackageItem.h"
#include "platform/ui/Packages.h"
#include "platform/ui/Toolkit.h"

namespace platform::ui {

namespace {
// Frame times summed in floats drift by a few ulps; a frame due within this is shown.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

MovieClip::MovieClip() {
    EnsureTicker();
}

PackageItem* MovieClip::ResolvedItem() const {
    return ResolveItem(*this, m_Src, PackageItem::Kind::MovieClip);
}

engine::Texture2D* MovieClip::texture() const {
    PackageItem* item = ResolvedItem();
    return item != nullptr ? item->GetTexture() : nullptr;
}

void MovieClip::SetFrames(int frames) {
    m_Frames = std::max(0, frames);
    m_Frame = Clamp(m_Frame);
}

void MovieClip::SetFrame(int frame) {
    m_Frame = Clamp(frame);
    m_Elapsed = 0.0f;
}

void MovieClip::SetPlaying(bool playing) {
    m_Playing = playing;
    if (playing) {
        EnsureTicker();
    }
}

void MovieClip::SetPlaySettings(int start, int end, int times, int endAt) {
    m_Start = start;
    m_End = end;
    m_Times = std::max(0, times);
    m_EndAt = endAt;
    m_Round = 0;
    m_Elapsed = 0.0f;
    m_Frame = Clamp(start);
}

int MovieClip::LastFrame() const {
    return m_End < 0 || m_End >= m_Frames ? m_Frames - 1 : m_End;
}

int MovieClip::Clamp(int frame) const {
    return m_Frames <= 0 ? 0 : std::clamp(frame, 0, m_Frames - 1);
}

void MovieClip::Advance(float dt) {
    if (!m_Playing || m_Frames <= 0 || IsDisposed()) {
        return;
    }
    if (m_Interval <= 0.0f) {
        // No frame time: one frame per update rather than an endless loop.
        Step();
        return;
    }
    m_Elapsed += dt;
    while (m_Playing && m_Elapsed + kTimeSlack >= m_Interval) {
        m_Elapsed = std::max(0.0f, m_Elapsed - m_Interval);
        Step();
    }
}

void MovieClip::Step() {
    // The end frame has been shown for a whole interval: the round is over.
    if (m_Frame >= LastFrame()) {
        ++m_Round;
        if (m_Times > 0 && m_Round >= m_Times) {
            m_Frame = m_EndAt < 0 ? LastFrame() : Clamp(m_EndAt);
            m_Playing = false;
            m_Elapsed = 0.0f;
            EventContext context;
            context.sender = this;
            onPlayEnd.Call(context);
            return;
        }
        m_Frame = Clamp(m_Start);
        return;
    }
    ++m_Frame;
}

void MovieClip::EnsureTicker() {
    Toolkit* toolkit = Toolkit::Inst();
    if (m_TickerAdded || toolkit == nullptr) {
        return;
    }
    m_TickerAdded = true;
    // Dropped with the clip's handle when it is disposed.
    toolkit->AddTicker(Toolkit::Phase::MovieClips, Weak(), [this](float dt) { Advance(dt); });
}

}  // namespace platform::ui
