#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Object.h"

namespace platform::ui {

class Component;

// What a transition key changes on its target.
enum class TransitionAction { Alpha, XY, Scale, Rotation, Visible, Controller, Sound };

// One key of a transition: at `time` its target (a child of the transition's component named
// `target`, or the component itself when empty) takes the value, or, with `tween`, moves to it
// from the previous key of the same target and action.
struct TransitionItem {
    float time = 0.0f;
    std::string target;
    TransitionAction type = TransitionAction::Alpha;
    // Alpha and rotation use value[0]; xy and scale use both.
    std::array<float, 2> value{};
    bool visible = true;
    // Controller keys: the controller of the target and the page index it selects.
    std::string controller;
    int page = 0;
    // Sound keys: the sound item ("ui://pkg/item" or an item of the component's package).
    std::string sound;
    float volume = 1.0f;
    bool tween = false;
};

// A component's authored animation over its children, played forwards or in reverse on the
// toolkit's clock; every play is kept in a log for tests.
class Transition {
public:
    using Callback = std::function<void()>;

    enum class Outcome { Playing, Completed, Stopped };
    struct PlayRecord {
        double startTime = 0.0;
        bool reversed = false;
        int times = 1;
        float delay = 0.0f;
        Outcome outcome = Outcome::Playing;
        double endTime = 0.0;
    };

    Transition() = default;
    explicit Transition(std::string name) : m_Name(std::move(name)) {}
    ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // The authored duration, or the time of the last key when none was set.
    float duration() const;
    void SetDuration(float seconds) { m_Duration = seconds; }

    void AddItem(TransitionItem item);
    const std::vector<TransitionItem>& items() const { return m_Items; }

    // The component whose children the keys name.
    Component* owner() const;
    void SetOwner(Component* owner);

    // Plays `times` rounds (0 or less: for ever) after `delay` seconds of toolkit time; a play
    // already running is stopped first. onComplete runs once the last round ended.
    void Play(Callback onComplete = {}, int times = 1, float delay = 0.0f);
    void PlayReverse(Callback onComplete = {}, int times = 1, float delay = 0.0f);
    // Ends the running play: setToComplete puts every target on its final keys, processCallback
    // runs the completion callback.
    void Stop(bool setToComplete = false, bool processCallback = false);
    bool IsPlaying() const;

    const std::vector<PlayRecord>& PlayLog() const { return m_Log; }

    // Advances the running play to the toolkit time `now`.
    void Advance(double now);

private:
    void Start(Callback onComplete, int times, float delay, bool reversed);
    void Finish(Outcome outcome, bool runCallback);
    // Progress counts seconds into a round in the playing direction; keys are placed in time.
    float KeyTime(float progress) const;
    // Puts every target on the state of its keys at that progress.
    void ApplyAt(float progress);
    // Plays the sound keys passed over between two progress points.
    void PlaySoundsBetween(float from, float to, bool includeFrom);
    void PlaySound(const TransitionItem& key) const;
    Object* ResolveTarget(const std::string& target) const;
    void EnsureTicker();

    std::string m_Name;
    float m_Duration = -1.0f;
    std::vector<TransitionItem> m_Items;
    ObjectRef<Component> m_Owner;

    bool m_Playing = false;
    bool m_Reversed = false;
    int m_Times = 1;
    float m_Delay = 0.0f;
    double m_StartTime = 0.0;
    // The round entered and the progress reached so far: sound keys play once as they are passed.
    long m_Round = -1;
    float m_Progress = 0.0f;
    Callback m_OnComplete;
    std::vector<PlayRecord> m_Log;
    bool m_TickerAdded = false;
};

}  // namespace platform::ui
