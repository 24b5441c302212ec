#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/IHostBehaviour.h"

namespace platform::engine {

// The engine's loop. It owns the scene's behaviours and calls them on the main thread: Start
// before their first frame; every rendered frame first the fixed steps that are due (0.02 s of
// frame time each), then Update(dt), then a drain of the main-thread queue; OnDestroy at the end.
// In real time it paces rendered frames at the application's target frame rate; in manual mode
// time moves only when a test says so, and the manual Clock moves with it, so a run is exactly
// repeatable.
class Player {
public:
    enum class Mode { RealTime, Manual };

    static constexpr double kDefaultFixedStepSeconds = 0.02;
    // A longer frame adds no more than this to the fixed-step time, so a stall costs a bounded
    // number of fixed steps.
    static constexpr int64_t kMaximumDeltaUs = 333333;

    // Binds the main-thread queue to the calling thread. Manual mode switches the Clock to manual
    // when it is real (a clock a test already made manual keeps its values).
    explicit Player(Mode mode);
    // Shuts down first.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The live player, null when there is none.
    static Player* Current();
    Mode GetMode() const { return m_Mode; }

    // Takes the behaviour and calls its OnCreated now; its Start runs at the next frame.
    IHostBehaviour* AddBehaviour(std::unique_ptr<IHostBehaviour> behaviour);
    // OnDestroy now (once), then the behaviour is freed; safe from inside its own callbacks.
    void DestroyBehaviour(IHostBehaviour* behaviour);
    std::size_t BehaviourCount() const;

    // Values <= 0 are ignored.
    void SetFixedStepSeconds(double seconds);
    double GetFixedStepSeconds() const;

    // Runs n rendered frames: in manual mode each one frame interval later than the last, in
    // real time paced (ending early on a stop request).
    void RunFrames(int count);
    // Manual mode: moves time forward by ms, running every frame (and its fixed steps) whose time
    // comes within it; the Clock ends ms later. Does nothing in real time.
    void AdvanceMs(int64_t ms);
    // Manual mode: ms pass without a frame (the application was in the background), then one
    // frame runs with the whole gap as its dt. Does nothing in real time.
    void StallMs(int64_t ms);
    // Real time: runs until a stop request. Manual mode: nothing.
    void Run();
    // Real time: runs for the given seconds or until a stop request. Manual mode: AdvanceMs.
    void RunFor(double seconds);

    // Ends the real-time loop after the current frame. Async-signal-safe; any thread.
    void RequestStop() noexcept { m_StopRequested.store(true); }
    bool IsStopRequested() const noexcept { return m_StopRequested.load(); }

    // OnDestroy for every behaviour, newest first; then the queue is drained so that completions
    // the teardown abandoned reach their tasks, and detached tasks still waiting are ended.
    // Safe to run twice.
    void Shutdown();

    // Rendered frames and fixed steps run so far; player time in seconds since the start.
    uint64_t GetFrameCount() const { return m_FrameCount; }
    uint64_t GetFixedStepCount() const { return m_FixedStepCount; }
    double GetTime() const { return static_cast<double>(m_TimeUs) / 1e6; }
    float GetDeltaTime() const { return m_DeltaTime; }

private:
    struct Entry {
        std::unique_ptr<IHostBehaviour> behaviour;
        bool started = false;
        bool destroyed = false;
    };

    static_assert(std::atomic<bool>::is_always_lock_free);

    int64_t NowUs() const;
    int64_t NextFrameDueUs();
    void MoveTimeTo(int64_t timeUs);
    void RunFrame();
    void RunRealTime(int64_t deadlineUs, int64_t maxFrames);
    void Reap();

    Mode m_Mode;
    std::atomic<bool> m_StopRequested{false};
    std::vector<Entry> m_Entries;
    int m_Iterating = 0;

    int64_t m_FixedStepUs = 20000;
    int64_t m_FixedAccumulatorUs = 0;
    int64_t m_TimeUs = 0;
    int64_t m_LastFrameUs = 0;
    // Frame k after the base is due at m_FrameBaseUs + k * 1e6 / m_FrameRate.
    int64_t m_FrameBaseUs = 0;
    int64_t m_FrameIndex = 1;
    int m_FrameRate = 0;
    int64_t m_RealStartNs = 0;

    uint64_t m_FrameCount = 0;
    uint64_t m_FixedStepCount = 0;
    float m_DeltaTime = 0;
};

}  // namespace platform::engine
