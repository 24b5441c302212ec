#pragma once
#include <string>

#include "platform/engine/Texture2D.h"
#include "platform/ui/EventList.h"
#include "platform/ui/Object.h"

namespace platform::ui {

class PackageItem;

// An animated picture: `frames` pictures shown `interval` seconds each on the toolkit's clock,
// over a range of frames a number of times (or for ever), then stopped on a chosen frame.
class MovieClip : public Object {
public:
    MovieClip();

    const char* KindName() const override { return "movieclip"; }

    // The package item it shows (URL or bare name, as a loader resolves it).
    const std::string& src() const { return m_Src; }
    void SetSrc(std::string src) { m_Src = std::move(src); }
    // Looked up on every call: null when the source names no movie clip of an added package.
    PackageItem* ResolvedItem() const;
    // The texture the frames are on while it is loaded; null otherwise.
    engine::Texture2D* texture() const;
    bool HasContent() const { return texture() != nullptr; }

    int frames() const { return m_Frames; }
    void SetFrames(int frames);
    // Seconds per frame.
    float interval() const { return m_Interval; }
    void SetInterval(float seconds) { m_Interval = seconds; }
    int frame() const { return m_Frame; }
    // Clamped to the frames.
    void SetFrame(int frame);
    bool playing() const { return m_Playing; }
    void SetPlaying(bool playing);

    // Plays from `start` to `end` (-1: the last frame) `times` times (0: for ever), then stops
    // on `endAt` (-1: the end frame) and fires onPlayEnd. Starts over at `start`.
    void SetPlaySettings(int start = 0, int end = -1, int times = 0, int endAt = -1);

    // After the last round; the clip has stopped.
    EventList onPlayEnd;

    // Moves the clip on by dt seconds (the toolkit calls it in its movie-clip step).
    void Advance(float dt);

private:
    int LastFrame() const;
    int Clamp(int frame) const;
    void Step();
    void EnsureTicker();

    std::string m_Src;
    int m_Frames = 0;
    float m_Interval = 0.1f;
    int m_Frame = 0;
    bool m_Playing = true;
    int m_Start = 0;
    int m_End = -1;
    int m_Times = 0;
    int m_EndAt = -1;
    int m_Round = 0;
    float m_Elapsed = 0.0f;
    bool m_TickerAdded = false;
};

}  // namespace platform::ui
