#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/engine/IHostBehaviour.h"
#include "platform/engine/IndexBits.h"
#include "platform/engine/ObjectTable.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scenes.h"

namespace platform::engine {

class AnimatedBehaviour;
class Component;
class Object;

// What a layer above the engine hangs on the player (the UI toolkit hangs itself there): the
// player updates it in step 4 of each frame and frees it at shut-down after the host
// behaviours' OnDestroy, before the objects it may hold references to.
class PlayerPart {
public:
    virtual ~PlayerPart() = default;
    // The callback's name in the log line of a throw from Update.
    virtual const char* UpdateName() const = 0;
    virtual void Update(float dt) = 0;
};

// The engine's loop. It owns the host behaviours, the object table, the scenes and the engine's
// random generator, and calls everything on the main thread. One rendered frame, in order:
//   1. The frame count goes up and time moves (in manual mode the Clock too).
//   2. Start: new host behaviours, then components not yet started, in creation order. A
//      component starts in the first frame after it was made that finds it enabled and active.
//   3. Fixed steps that are due (0.02 s of frame time each): the hosts' FixedUpdate.
//   4. Update: the hosts, then the player's part (the UI toolkit, once it exists), then started
//      components that are enabled and active, in creation order.
//   5. Drain of the main-thread queue: task continuations and load completions.
//   6. Animation step: animators, clip animations, particle systems and audio sources that are
//      enabled on active nodes advance by the scaled frame time, in creation order.
//   7. LateUpdate of started components that are enabled and active, in creation order.
//   8. Deferred destroys asked for until now, in call order (those asked for by this step's
//      OnDestroys wait for the next frame); destroyed host behaviours are freed.
// Components made during a frame (the drain included) start in the next one and get no late
// step before. Callbacks that throw are logged and the frame goes on. In real time it paces
// rendered frames at the application's target frame rate, and while it waits for the next one it
// runs what is posted to the main-thread queue as it comes (the drain hook stays with step 5), so
// a worker's completion does not wait out the frame period; in manual mode time moves only when a
// test says so and the queue is drained only in step 5, so a run is exactly repeatable.
class Player {
public:
    enum class Mode { RealTime, Manual };

    static constexpr double kDefaultFixedStepSeconds = 0.02;
    // A longer frame adds no more than this to the fixed-step time, so a stall costs a bounded
    // number of fixed steps.
    static constexpr int64_t kMaximumDeltaUs = 333333;

    // Registers the engine's component types (once per process) and binds the main-thread
    // queue to the calling thread. Manual mode switches the Clock to manual
    // when it is real (a clock a test already made manual keeps its values).
    explicit Player(Mode mode);
    // Shuts down first.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The live player, null when there is none.
    static Player* Current();
    Mode GetMode() const { return m_Mode; }
    // Unique per player in a process, never 0: work begun under one player can tell that it has
    // gone even when a later one lives at the same address.
    uint64_t GetRunId() const { return m_RunId; }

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
    // Manual mode: n frames of exactly dtSeconds each (to the microsecond); the pacing then
    // starts again from the last of them, as after StallMs. Does nothing in real time.
    void RunFrames(int count, float dtSeconds);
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

    // OnDestroy for every host behaviour, newest first (the game unwinds while its nodes live);
    // then every node of the active and then the persistent scene is destroyed; then detached
    // tasks still waiting are ended and queued work is dropped. Safe to run twice.
    void Shutdown();

    // Rendered frames and fixed steps run so far; player time in seconds since the start.
    uint64_t GetFrameCount() const { return m_FrameCount; }
    uint64_t GetFixedStepCount() const { return m_FixedStepCount; }
    double GetTime() const { return static_cast<double>(m_TimeUs) / 1e6; }
    float GetDeltaTime() const { return m_DeltaTime; }
    float GetSmoothDeltaTime() const { return m_SmoothDeltaTime; }
    double GetRealtimeSinceStartup() const;

    // The part hung on the player, null until one is; a new one replaces (and frees) the last.
    PlayerPart* GetPart() const { return m_Part.get(); }
    PlayerPart& SetPart(std::unique_ptr<PlayerPart> part);

    ObjectTable& GetObjects() { return m_Objects; }
    Scenes& GetScenes() { return m_Scenes; }
    Random& GetRandom() { return m_Random; }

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
    void StartComponents();
    // A component's enabled state or its node's activity changed (or it was just made): one not
    // yet started goes on the start list when it could start now; a started one's update flag
    // follows.
    void ComponentChanged(Component* component);
    // Enabled and on a node active in hierarchy.
    static bool IsReady(const Component* component);
    // The component's index in m_Components, or -1 when it is not this player's.
    int32_t IndexOf(const Component* component) const;
    // Its index in m_Animated, or -1 when it is not one of this player's animated behaviours.
    int32_t AnimatedIndexOf(const Component* component) const;
    void UpdateComponents(bool late);
    // Sets the component's bits in m_Updating and m_LateUpdating from Component::FrameStep bits.
    void SetFrameSteps(std::size_t index, uint8_t steps);
    void AnimationStep();
    void RunDeferredDestroys();
    void CompactComponents();
    void DestroyScenes();

    // Kept by nodes and components as they are made and destroyed.
    friend class Node;
    friend class Component;
    friend class Behaviour;
    friend class Object;
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void DeferDestroy(Object* object);

    Mode m_Mode;
    uint64_t m_RunId;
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
    float m_SmoothDeltaTime = 0;

    ObjectTable m_Objects;
    Scenes m_Scenes;
    Random m_Random;
    // Every component in creation order; destroyed ones leave a null until the frame ends.
    std::vector<Component*> m_Components;
    // By index of m_Components: set while the component is started, enabled and on a node active
    // in hierarchy and its type has that step (Component::FrameSteps), kept as those change. Most
    // components have neither step, so the update steps visit only the few that do.
    IndexBits m_Updating;
    IndexBits m_LateUpdating;
    // The animated ones among them, in creation order, with the same nulls.
    std::vector<AnimatedBehaviour*> m_Animated;
    // By index of m_Animated: enabled and on a node active in hierarchy, kept as the above.
    IndexBits m_Animating;
    bool m_ComponentsHaveGaps = false;
    // Components not yet started that may be ready, in creation order (their index in
    // m_Components, which compaction keeps in order). One found disabled or inactive leaves it
    // until it is enabled or activated again, so a frame that changed nothing visits none.
    struct CreationOrder {
        using is_transparent = void;
        bool operator()(const Component* a, const Component* b) const;
        bool operator()(const Component* a, int32_t b) const;
        bool operator()(int32_t a, const Component* b) const;
    };
    std::set<Component*, CreationOrder> m_StartQueue;
    std::vector<Ref<Object>> m_DeferredDestroys;
    // Last, so it goes before the objects it holds references to.
    std::unique_ptr<PlayerPart> m_Part;
};

}  // namespace platform::engine
