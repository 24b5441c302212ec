#include "platform/engine/Player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/AnimatedBehaviour.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Gui.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Node.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"

namespace platform::engine {

namespace {

Player* s_Current = nullptr;
std::atomic<uint64_t> s_NextRunId{1};

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Player::Player(Mode mode)
    : m_Mode(mode),
      m_RunId(s_NextRunId.fetch_add(1)),
      m_RealStartNs(SteadyNs()),
      m_Random(mode == Mode::Manual ? 1u : static_cast<uint32_t>(SteadyNs())) {
    EngineTypes::Register();
    MainThread::Instance().BindToCurrentThread();
    if (mode == Mode::Manual && Clock::Instance().GetMode() == Clock::Mode::Real) {
        Clock::Instance().UseManual();
    }
    s_Current = this;
    ObjectTable::SetCurrent(&m_Objects);
    Time::s_FrameCount = 0;
}

Player::~Player() {
    Shutdown();
    if (s_Current == this) {
        s_Current = nullptr;
        ObjectTable::SetCurrent(nullptr);
        Time::s_FrameCount = 0;
    }
}

PlayerPart& Player::SetPart(std::unique_ptr<PlayerPart> part) {
    m_Part = std::move(part);
    return *m_Part;
}

Player* Player::Current() {
    return s_Current;
}

IHostBehaviour* Player::AddBehaviour(std::unique_ptr<IHostBehaviour> behaviour) {
    if (!behaviour) {
        return nullptr;
    }
    IHostBehaviour* raw = behaviour.get();
    m_Entries.push_back(Entry{std::move(behaviour)});
    Guarded("OnCreated", [raw] { raw->OnCreated(); });
    return raw;
}

void Player::DestroyBehaviour(IHostBehaviour* behaviour) {
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                           [behaviour](const Entry& e) { return e.behaviour.get() == behaviour; });
    if (it == m_Entries.end() || it->destroyed) {
        return;
    }
    it->destroyed = true;
    Guarded("OnDestroy", [behaviour] { behaviour->OnDestroy(); });
    Reap();
}

std::size_t Player::BehaviourCount() const {
    return static_cast<std::size_t>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                                  [](const Entry& e) { return !e.destroyed; }));
}

void Player::Reap() {
    if (m_Iterating > 0) {
        return;
    }
    std::erase_if(m_Entries, [](const Entry& e) { return e.destroyed; });
}

void Player::SetFixedStepSeconds(double seconds) {
    if (seconds > 0) {
        m_FixedStepUs = std::max<int64_t>(1, std::llround(seconds * 1e6));
    }
}

double Player::GetFixedStepSeconds() const {
    return static_cast<double>(m_FixedStepUs) / 1e6;
}

int64_t Player::NowUs() const {
    return (SteadyNs() - m_RealStartNs) / 1000;
}

int64_t Player::NextFrameDueUs() {
    int rate = Application::Instance().GetEffectiveFrameRate();
    if (rate != m_FrameRate) {
        m_FrameRate = rate;
        m_FrameBaseUs = m_LastFrameUs;
        m_FrameIndex = 1;
    }
    return m_FrameBaseUs + m_FrameIndex * 1000000 / m_FrameRate;
}

void Player::MoveTimeTo(int64_t timeUs) {
    if (timeUs <= m_TimeUs) {
        return;
    }
    if (m_Mode == Mode::Manual) {
        Clock::Instance().AdvanceMs(timeUs / 1000 - m_TimeUs / 1000);
    }
    m_TimeUs = timeUs;
}

double Player::GetRealtimeSinceStartup() const {
    if (m_Mode == Mode::Manual) {
        return GetTime();
    }
    return static_cast<double>(NowUs()) / 1e6;
}

void Player::RegisterComponent(Component* component) {
    component->m_FrameIndex = static_cast<int32_t>(m_Components.size());
    component->m_CreatedFrame = m_FrameCount;
    component->m_FrameSteps = component->FrameSteps();
    m_Components.push_back(component);
    m_Updating.Resize(m_Components.size());
    m_LateUpdating.Resize(m_Components.size());
    m_StartQueue.insert(component);
    if (auto* animated = dynamic_cast<AnimatedBehaviour*>(component)) {
        animated->m_AnimatedIndex = static_cast<int32_t>(m_Animated.size());
        m_Animated.push_back(animated);
        m_Animating.Resize(m_Animated.size());
        m_Animating.Set(m_Animated.size() - 1, IsReady(component));
    }
}

void Player::UnregisterComponent(Component* component) {
    // Found by its index, so before the index goes.
    if (auto queued = m_StartQueue.find(component);
        queued != m_StartQueue.end() && *queued == component) {
        m_StartQueue.erase(queued);
    }
    int32_t index = component->m_FrameIndex;
    if (index >= 0 && static_cast<std::size_t>(index) < m_Components.size() &&
        m_Components[static_cast<std::size_t>(index)] == component) {
        m_Components[static_cast<std::size_t>(index)] = nullptr;
        SetFrameSteps(static_cast<std::size_t>(index), 0);
        m_ComponentsHaveGaps = true;
    }
    component->m_FrameIndex = -1;
    if (int32_t at = AnimatedIndexOf(component); at >= 0) {
        m_Animated[static_cast<std::size_t>(at)] = nullptr;
        m_Animating.Set(static_cast<std::size_t>(at), false);
        m_ComponentsHaveGaps = true;
    }
    component->m_AnimatedIndex = -1;
}

void Player::DeferDestroy(Object* object) {
    m_DeferredDestroys.emplace_back(object);
}

void Player::CompactComponents() {
    if (!m_ComponentsHaveGaps) {
        return;
    }
    // Moving an entry down copies its bits; every bit is read before its index is written, as
    // kept never passes i.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        if (Component* c = m_Components[i]) {
            c->m_FrameIndex = static_cast<int32_t>(kept);
            m_Components[kept] = c;
            m_Updating.Set(kept, m_Updating.Test(i));
            m_LateUpdating.Set(kept, m_LateUpdating.Test(i));
            ++kept;
        }
    }
    m_Components.resize(kept);
    m_Updating.Resize(kept);
    m_LateUpdating.Resize(kept);
    std::size_t animated = 0;
    for (std::size_t i = 0; i < m_Animated.size(); ++i) {
        if (AnimatedBehaviour* a = m_Animated[i]) {
            a->m_AnimatedIndex = static_cast<int32_t>(animated);
            m_Animated[animated] = a;
            m_Animating.Set(animated, m_Animating.Test(i));
            ++animated;
        }
    }
    m_Animated.resize(animated);
    m_Animating.Resize(animated);
    m_ComponentsHaveGaps = false;
}

bool Player::CreationOrder::operator()(const Component* a, const Component* b) const {
    return a->m_FrameIndex < b->m_FrameIndex;
}

bool Player::CreationOrder::operator()(const Component* a, int32_t b) const {
    return a->m_FrameIndex < b;
}

bool Player::CreationOrder::operator()(int32_t a, const Component* b) const {
    return a < b->m_FrameIndex;
}

namespace {

// `index` when the list holds the component there, else -1.
template <class List>
int32_t HeldAt(const List& list, int32_t index, const Component* component) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() ||
        list[static_cast<std::size_t>(index)] != component) {
        return -1;
    }
    return index;
}

}  // namespace

int32_t Player::IndexOf(const Component* component) const {
    return HeldAt(m_Components, component->m_FrameIndex, component);
}

int32_t Player::AnimatedIndexOf(const Component* component) const {
    return HeldAt(m_Animated, component->m_AnimatedIndex, component);
}

bool Player::IsReady(const Component* component) {
    return component->m_Enabled && component->GetNode() != nullptr &&
           component->GetNode()->IsActiveInHierarchy();
}

void Player::ComponentChanged(Component* component) {
    int32_t index = IndexOf(component);
    if (index < 0) {
        return;
    }
    bool ready = IsReady(component);
    if (component->m_Started) {
        SetFrameSteps(static_cast<std::size_t>(index), ready ? component->m_FrameSteps : 0);
    } else if (ready) {
        m_StartQueue.insert(component);
    }
    if (int32_t at = AnimatedIndexOf(component); at >= 0) {
        m_Animating.Set(static_cast<std::size_t>(at), ready);
    }
}

void Player::StartComponents() {
    // In creation order, looked up again after every Start: a Start may destroy queued
    // components (they leave the list), or enable or make others. One enabled later in the order
    // than the last visited starts in this step, one earlier waits for the next frame; one made
    // now waits too, as do all made after it.
    int32_t last = -1;
    for (auto it = m_StartQueue.upper_bound(last); it != m_StartQueue.end();
         it = m_StartQueue.upper_bound(last)) {
        Component* c = *it;
        if (c->m_CreatedFrame >= m_FrameCount) {
            break;
        }
        last = c->m_FrameIndex;
        m_StartQueue.erase(it);
        if (!c->m_Enabled || !c->GetNode()->IsActiveInHierarchy()) {
            continue;
        }
        c->m_Started = true;
        SetFrameSteps(static_cast<std::size_t>(last), c->m_FrameSteps);
        Guarded("Start", [c] { c->Start(); });
    }
}

void Player::SetFrameSteps(std::size_t index, uint8_t steps) {
    m_Updating.Set(index, (steps & Component::kStepUpdate) != 0);
    m_LateUpdating.Set(index, (steps & Component::kStepLateUpdate) != 0);
}

void Player::UpdateComponents(bool late) {
    // By index, up to the count at the start of the step: components made meanwhile have not
    // started, and destroyed ones leave a null (and a cleared bit) behind.
    const std::size_t count = m_Components.size();
    if (late) {
        m_LateUpdating.ForEach(count, [this](std::size_t i) {
            Component* c = m_Components[i];
            Guarded("LateUpdate", [c] { c->LateUpdate(); });
        });
    } else {
        m_Updating.ForEach(count, [this](std::size_t i) {
            Component* c = m_Components[i];
            Guarded("Update", [c] { c->Update(); });
        });
    }
}

void Player::AnimationStep() {
    // Up to the count at the start of the step, as the updates: one made meanwhile waits.
    float dt = Time::GetDeltaTime();
    m_Animating.ForEach(m_Animated.size(), [this, dt](std::size_t i) {
        AnimatedBehaviour* a = m_Animated[i];
        Guarded("animation step", [a, dt] { a->Advance(dt); });
    });
}

void Player::RunDeferredDestroys() {
    // The ones asked for so far; an OnDestroy that asks for more hands them to the next frame,
    // so a chain of them cannot hold this one.
    std::vector<Ref<Object>> due;
    due.swap(m_DeferredDestroys);
    for (const Ref<Object>& object : due) {
        Object::DestroyImmediate(object);
    }
}

void Player::DestroyScenes() {
    for (EngineScene* scene : {m_Scenes.Active(), m_Scenes.Persistent()}) {
        // The roots there are now; one that an OnDestroy makes meanwhile waits for the next
        // round, so a chain of them cannot keep the shutdown going.
        std::vector<Ref<Node>> roots(scene->GetRoots().begin(), scene->GetRoots().end());
        for (const Ref<Node>& root : roots) {
            Object::DestroyImmediate(root);
        }
    }
}

void Player::RunFrame() {
    int64_t dtUs = m_TimeUs - m_LastFrameUs;
    m_LastFrameUs = m_TimeUs;
    m_DeltaTime = static_cast<float>(static_cast<double>(dtUs) / 1e6);
    float scaled = m_DeltaTime * Time::GetTimeScale();
    m_SmoothDeltaTime =
        m_FrameCount == 0 ? scaled : m_SmoothDeltaTime + 0.2f * (scaled - m_SmoothDeltaTime);
    ++m_FrameCount;
    Time::s_FrameCount = m_FrameCount;
    ++m_FrameIndex;

    // Entries are read by index on every access: a callback may add behaviours (which moves the
    // vector) or destroy them (which only marks them while we iterate).
    ++m_Iterating;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        if (!m_Entries[i].destroyed && !m_Entries[i].started) {
            m_Entries[i].started = true;
            IHostBehaviour* b = m_Entries[i].behaviour.get();
            Guarded("Start", [b] { b->Start(); });
        }
    }
    StartComponents();
    m_FixedAccumulatorUs += std::min(dtUs, kMaximumDeltaUs);
    while (m_FixedAccumulatorUs >= m_FixedStepUs) {
        m_FixedAccumulatorUs -= m_FixedStepUs;
        ++m_FixedStepCount;
        for (std::size_t i = 0; i < m_Entries.size(); ++i) {
            if (m_Entries[i].started && !m_Entries[i].destroyed) {
                IHostBehaviour* b = m_Entries[i].behaviour.get();
                Guarded("FixedUpdate", [b] { b->FixedUpdate(); });
            }
        }
    }
    float dt = m_DeltaTime;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i].started && !m_Entries[i].destroyed) {
            IHostBehaviour* b = m_Entries[i].behaviour.get();
            Guarded("Update", [b, dt] { b->Update(dt); });
        }
    }
    if (PlayerPart* part = m_Part.get()) {
        Guarded(part->UpdateName(), [part, dt] { part->Update(dt); });
    }
    UpdateComponents(false);
    MainThread::Instance().Drain();
    AnimationStep();
    UpdateComponents(true);
    // The GUI step comes after every late step and before the deferred destroys.
    Gui::RunStep([](GuiBehaviour* drawer) { Guarded("OnGUI", [drawer] { drawer->OnGUI(); }); });
    --m_Iterating;
    RunDeferredDestroys();
    Reap();
    CompactComponents();
    m_Objects.Collect();
}

void Player::RunFrames(int count) {
    if (m_Mode == Mode::RealTime) {
        RunRealTime(-1, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        MoveTimeTo(NextFrameDueUs());
        RunFrame();
    }
}

void Player::RunFrames(int count, float dtSeconds) {
    if (m_Mode != Mode::Manual || count <= 0) {
        return;
    }
    int64_t dtUs = std::max<int64_t>(0, std::llround(static_cast<double>(dtSeconds) * 1e6));
    for (int i = 0; i < count; ++i) {
        MoveTimeTo(m_TimeUs + dtUs);
        RunFrame();
    }
    m_FrameBaseUs = m_LastFrameUs;
    m_FrameIndex = 1;
}

void Player::AdvanceMs(int64_t ms) {
    if (m_Mode != Mode::Manual || ms <= 0) {
        return;
    }
    int64_t target = m_TimeUs + ms * 1000;
    for (int64_t due = NextFrameDueUs(); due <= target; due = NextFrameDueUs()) {
        MoveTimeTo(due);
        RunFrame();
    }
    MoveTimeTo(target);
}

void Player::StallMs(int64_t ms) {
    if (m_Mode != Mode::Manual || ms <= 0) {
        return;
    }
    MoveTimeTo(m_TimeUs + ms * 1000);
    RunFrame();
    m_FrameBaseUs = m_LastFrameUs;
    m_FrameIndex = 1;
}

void Player::Run() {
    if (m_Mode == Mode::RealTime) {
        RunRealTime(-1, -1);
    }
}

void Player::RunFor(double seconds) {
    if (!(seconds > 0)) {
        return;
    }
    if (m_Mode == Mode::Manual) {
        AdvanceMs(std::llround(seconds * 1000));
        return;
    }
    RunRealTime(NowUs() + std::llround(seconds * 1e6), -1);
}

void Player::RunRealTime(int64_t deadlineUs, int64_t maxFrames) {
    if (m_FrameCount == 0) {
        // Setting up before the first run is not frame time.
        m_TimeUs = m_LastFrameUs = m_FrameBaseUs = NowUs();
        m_FrameIndex = 1;
    }
    int64_t frames = 0;
    while (!m_StopRequested.load() && (maxFrames < 0 || frames < maxFrames)) {
        int64_t due = NextFrameDueUs();
        int64_t now = NowUs();
        if (deadlineUs >= 0 && now >= deadlineUs) {
            break;
        }
        if (now < due) {
            int64_t wait = due - now;
            if (deadlineUs >= 0) {
                wait = std::min(wait, deadlineUs - now);
            }
            // Work a worker completes meanwhile runs as it comes instead of after the frame
            // period: a load's result then waits for no frame.
            using Steady = std::chrono::steady_clock;
            const Steady::time_point until(std::chrono::duration_cast<Steady::duration>(
                std::chrono::nanoseconds(m_RealStartNs + (now + wait) * 1000)));
            if (MainThread::Instance().WaitUntil(until)) {
                MainThread::Instance().DrainQueue();
            }
            continue;
        }
        if (now - due > 1000000 / m_FrameRate) {
            // Fell behind by more than a frame: start a new schedule instead of bursting frames.
            m_FrameBaseUs = now;
            m_FrameIndex = 0;
        }
        m_TimeUs = now;
        RunFrame();
        ++frames;
    }
}

void Player::Shutdown() {
    // OnDestroy may create or destroy behaviours; a few rounds settle any such chain.
    for (int round = 0; round < 4 && !m_Entries.empty(); ++round) {
        ++m_Iterating;
        for (std::size_t i = m_Entries.size(); i-- > 0;) {
            if (i < m_Entries.size() && !m_Entries[i].destroyed) {
                m_Entries[i].destroyed = true;
                IHostBehaviour* b = m_Entries[i].behaviour.get();
                Guarded("OnDestroy", [b] { b->OnDestroy(); });
            }
        }
        --m_Iterating;
        // Freed newest first, the reverse of creation.
        while (!m_Entries.empty() && m_Entries.back().destroyed) {
            m_Entries.pop_back();
        }
        Reap();
    }
    m_Part.reset();
    // The game has unwound; now its nodes go, the active scene first. OnDestroy may make more.
    for (int round = 0; round < 4; ++round) {
        DestroyScenes();
        m_DeferredDestroys.clear();
        if (m_Scenes.Active()->GetRoots().empty() && m_Scenes.Persistent()->GetRoots().empty()) {
            break;
        }
    }
    // What is left outside the scenes (a node that stayed when the rounds ran out, later
    // loaded assets); by reference, as destroying one may take others with it.
    std::vector<Ref<Object>> left;
    for (Object* object : m_Objects.Objects()) {
        left.emplace_back(object);
    }
    for (const Ref<Object>& object : left) {
        Object::DestroyImmediate(object);
    }
    m_StartQueue.clear();
    CompactComponents();
    m_Objects.Collect();
    // Nothing drains the queue after this: tasks still waiting would never resume, so they end
    // here, and queued work is dropped rather than left for a later player.
    DestroyDetachedTasks();
    MainThread::Instance().Clear();
}

}  // namespace platform::engine
