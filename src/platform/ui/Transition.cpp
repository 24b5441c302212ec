/*
 * Plays timed keys on a component's children by working out the state for the current clock time,
 * not by adding up steps. Start records the play and registers a ticker once; each tick calls
 * Advance, which turns the time into a round and a progress, plays the sound keys just passed and
 * has ApplyAt set the targets. Every play ends in Finish, which closes its log entry. Reverse play
 * uses the same keys and only mirrors the time at which they are read.
 */
#include "platform/ui/Transition.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageItem.h"
#include "platform/ui/Toolkit.h"

namespace platform::ui {

namespace {

// Sums of frame times drift by a few ulps; a play due within this ends on that frame.
constexpr double kTimeSlack = 1e-6;

// Without a toolkit the time is 0.
double Now() {
    Toolkit* toolkit = Toolkit::Inst();
    return toolkit != nullptr ? toolkit->Time() : 0.0;
}

// Keys on one track replace each other over time. Controller keys also compare the controller's
// name, so two controllers on one target run independently.
bool SameTrack(const TransitionItem& a, const TransitionItem& b) {
    return a.target == b.target && a.type == b.type &&
           (a.type != TransitionAction::Controller || a.controller == b.controller);
}

}  // namespace

Transition::~Transition() = default;

float Transition::duration() const {
    // Negative means not set; an authored 0 is kept as a length of zero.
    if (m_Duration >= 0.0f) {
        return m_Duration;
    }
    float last = 0.0f;
    for (const TransitionItem& item : m_Items) {
        last = std::max(last, item.time);
    }
    return last;
}

// ApplyAt relies on the time order kept here: the first later key of a track in the list is also
// the next one in time.
void Transition::AddItem(TransitionItem item) {
    item.time = std::max(0.0f, item.time);
    // Kept in time order (stable: keys at the same time keep the authored order).
    auto at =
        std::upper_bound(m_Items.begin(), m_Items.end(), item.time,
                         [](float time, const TransitionItem& other) { return time < other.time; });
    m_Items.insert(at, std::move(item));
}

void Transition::SetOwner(Component* owner) {
    m_Owner = ObjectRef<Component>(owner);
}

Component* Transition::owner() const {
    return m_Owner.Get();
}

void Transition::Play(Callback onComplete, int times, float delay) {
    Start(std::move(onComplete), times, delay, false);
}

void Transition::PlayReverse(Callback onComplete, int times, float delay) {
    Start(std::move(onComplete), times, delay, true);
}

bool Transition::IsPlaying() const {
    // A disposed component's transitions no longer run.
    return m_Playing && !m_Owner.Expired();
}

void Transition::Start(Callback onComplete, int times, float delay, bool reversed) {
    // The earlier play is logged as stopped and its onComplete is dropped without being called.
    if (m_Playing) {
        Finish(Outcome::Stopped, false);
    }
    m_Playing = true;
    m_Reversed = reversed;
    m_Times = times;
    m_Delay = std::max(0.0f, delay);
    m_StartTime = Now();
    // No round entered yet, which tells Advance to include sound keys at the very start.
    m_Round = -1;
    m_Progress = 0.0f;
    m_OnComplete = std::move(onComplete);
    // Added before Advance below, because a play that ends at once has Finish write its outcome
    // into this last entry.
    m_Log.push_back({m_StartTime, reversed, times, m_Delay, Outcome::Playing, 0.0});
    EnsureTicker();
    // Without a delay the first keys show at once, and a play of no length ends here.
    if (m_Delay <= 0.0f) {
        Advance(m_StartTime);
    }
}

void Transition::Advance(double now) {
    if (!IsPlaying()) {
        return;
    }
    // Seconds since the delay ran out; negative while still waiting.
    const double elapsed = now - m_StartTime - m_Delay;
    if (elapsed < -kTimeSlack) {
        return;
    }
    const float length = duration();
    const bool endless = m_Times <= 0;
    // Length 2 played 3 times ends at 6 seconds. A length of 0 makes the total 0, so a finite play
    // ends on its first advance.
    if (!endless && elapsed + kTimeSlack >= static_cast<double>(length) * m_Times) {
        PlaySoundsBetween(m_Progress, length, m_Round < 0);
        // Applies the exact end instead of the time reached, so a late frame still leaves the
        // final values.
        ApplyAt(length);
        Finish(Outcome::Completed, true);
        return;
    }
    if (length <= 0.0f) {
        // An endless play of no length stays on its final keys.
        if (m_Round < 0) {
            PlaySoundsBetween(0.0f, 0.0f, true);
            m_Round = 0;
        }
        ApplyAt(length);
        return;
    }
    // The slack lets elapsed be slightly below 0; its floor would be -1, the mark for no round
    // entered. With length 2, elapsed 5 gives round 2 and progress 1.
    const double clamped = std::max(0.0, elapsed);
    const long round = static_cast<long>(std::floor(clamped / length));
    const float progress = static_cast<float>(clamped - static_cast<double>(round) * length);
    // Crossing into a new round plays the rest of the old one and then the start of the new.
    // Length 2, from 1.9 to 2.1 seconds: sounds after 1.9 up to 2, then those from 0 to 0.1, with
    // 0 included.
    if (round != m_Round) {
        if (m_Round >= 0) {
            PlaySoundsBetween(m_Progress, length, false);
        }
        PlaySoundsBetween(0.0f, progress, true);
        m_Round = round;
    } else {
        PlaySoundsBetween(m_Progress, progress, false);
    }
    m_Progress = progress;
    ApplyAt(progress);
}

void Transition::Stop(bool setToComplete, bool processCallback) {
    if (!IsPlaying()) {
        return;
    }
    if (setToComplete) {
        // The end in the playing direction: for a reverse play this is the state at time 0. Sound
        // keys not yet reached stay silent.
        ApplyAt(duration());
    }
    Finish(Outcome::Stopped, processCallback);
}

void Transition::Finish(Outcome outcome, bool runCallback) {
    // Cleared before the callback runs, so a Play from inside it starts fresh instead of stopping
    // a play that has already ended.
    m_Playing = false;
    if (!m_Log.empty()) {
        m_Log.back().outcome = outcome;
        m_Log.back().endTime = Now();
    }
    // Moved to a local, so the function being run survives a new Play that overwrites the member;
    // the member is then emptied explicitly, as a moved-from function has no set state.
    Callback callback = std::move(m_OnComplete);
    m_OnComplete = {};
    // Last: the callback may play this transition again or dispose its component.
    if (runCallback && callback) {
        callback();
    }
}

float Transition::KeyTime(float progress) const {
    // With duration 3 in reverse, progress 1 reads the keys at time 2.
    return m_Reversed ? duration() - progress : progress;
}

// Sets each track from its last key at or before the time, moving towards the next key if that one
// has `tween`. A track whose first key is still ahead is left as it is. The result depends on the
// time only, so frames can be skipped or read backwards.
void Transition::ApplyAt(float progress) {
    const float time = KeyTime(progress);
    for (size_t i = 0; i < m_Items.size(); ++i) {
        const TransitionItem& key = m_Items[i];
        if (key.type == TransitionAction::Sound || key.time > time) {
            continue;
        }
        // Only the track's last key at or before `time` applies.
        const TransitionItem* next = nullptr;
        bool superseded = false;
        // Stops at the first later key on the same track: if already reached, it replaces this
        // one; otherwise it is the key to move towards.
        for (size_t j = i + 1; j < m_Items.size(); ++j) {
            if (!SameTrack(key, m_Items[j])) {
                continue;
            }
            if (m_Items[j].time <= time) {
                superseded = true;
            } else {
                next = &m_Items[j];
            }
            break;
        }
        if (superseded) {
            continue;
        }
        Object* target = ResolveTarget(key.target);
        if (target == nullptr) {
            continue;
        }
        std::array<float, 2> value = key.value;
        // The flag on the arriving key decides. Alpha 0 at time 0 and alpha 1 with `tween` at time
        // 2: at 0.5 the ratio is 0.25 and so is the alpha. Without it the value holds until the
        // next key's time.
        if (next != nullptr && next->tween && next->time > key.time) {
            const float ratio = (time - key.time) / (next->time - key.time);
            for (size_t k = 0; k < value.size(); ++k) {
                value[k] += (next->value[k] - value[k]) * ratio;
            }
        }
        switch (key.type) {
            case TransitionAction::Alpha:
                target->SetAlpha(value[0]);
                break;
            case TransitionAction::XY:
                target->SetXY(value[0], value[1]);
                break;
            case TransitionAction::Scale:
                target->SetScale(value[0], value[1]);
                break;
            case TransitionAction::Rotation:
                target->SetRotation(value[0]);
                break;
            case TransitionAction::Visible:
                target->SetVisible(key.visible);
                break;
            case TransitionAction::Controller:
                if (Component* holder = target->AsComponent()) {
                    if (Controller* controller = holder->GetController(key.controller)) {
                        // This runs on every tick, so a page already selected is not selected
                        // again.
                        if (controller->selectedIndex() != key.page) {
                            controller->SetSelectedIndex(key.page);
                        }
                    }
                }
                break;
            // Skipped at the top of the loop; sounds go through PlaySoundsBetween.
            case TransitionAction::Sound:
                break;
        }
    }
}

// The start is normally left out and the end included, so a key lying exactly on a frame's
// progress plays once and not again in the next step. Key times are mirrored in reverse: with
// length 3, a key at 1 plays at progress 2.
void Transition::PlaySoundsBetween(float from, float to, bool includeFrom) {
    const float length = duration();
    for (const TransitionItem& key : m_Items) {
        if (key.type != TransitionAction::Sound) {
            continue;
        }
        const float at = m_Reversed ? length - key.time : key.time;
        if ((includeFrom ? at >= from : at > from) && at <= to) {
            PlaySound(key);
        }
    }
}

void Transition::PlaySound(const TransitionItem& key) const {
    Toolkit* toolkit = Toolkit::Inst();
    Component* holder = m_Owner.Get();
    if (toolkit == nullptr || holder == nullptr) {
        return;
    }
    // A sound no added package holds, or whose clip is not loaded, plays nothing.
    PackageItem* item = ResolveItem(*holder, key.sound, PackageItem::Kind::Sound);
    if (item != nullptr && item->GetAudioClip() != nullptr) {
        toolkit->GetSounds().PlayOneShot(*item->GetAudioClip(), key.volume);
    }
}

// An empty name means the component itself. Null when the component is gone, and ApplyAt then
// skips the key.
Object* Transition::ResolveTarget(const std::string& target) const {
    Component* holder = m_Owner.Get();
    if (holder == nullptr || target.empty()) {
        return holder;
    }
    return holder->GetChildByPath(target);
}

void Transition::EnsureTicker() {
    Toolkit* toolkit = Toolkit::Inst();
    Component* holder = m_Owner.Get();
    // The flag is set only after these checks pass, so a play started without a toolkit or an
    // owner leaves the next Start to try again. Once added, the ticker stays between plays, and
    // Advance returns early while nothing runs.
    if (m_TickerAdded || toolkit == nullptr || holder == nullptr) {
        return;
    }
    m_TickerAdded = true;
    // The ticker lives as long as the component, which owns this transition.
    toolkit->AddTicker(Toolkit::Phase::Transitions, holder->Weak(),
                       [this](float) { Advance(Now()); });
}

}  // namespace platform::ui
