/*
 * Keeps a list of named clips and the play state of one of them, and records plays and stops in a
 * history shared by all instances. ReadMembers fills the list through AddClip, Awake may start the
 * first entry, and Advance moves the time on until a clip that does not loop ends. The playing
 * clip is remembered by name and looked up again on each step, so one replaced or released midway
 * is noticed at the next Advance.
 */
#include "platform/engine/ClipAnimation.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/History.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace platform::engine {

namespace {

History<ClipAnimation::Request>& Kept() {
    static History<ClipAnimation::Request> history;
    return history;
}

}  // namespace

bool ClipAnimation::AddClip(const Ref<AnimationClip>& clip, const std::string& name) {
    if (!clip) {
        EngineLog::Instance().Write(EngineLog::Severity::Warning,
                                    "ClipAnimation.AddClip: no clip for \"" + name + "\"");
        return false;
    }
    for (auto& [held, heldClip] : m_Clips) {
        if (held == name) {
            heldClip = clip;
            return true;
        }
    }
    m_Clips.emplace_back(name, clip);
    return true;
}

AnimationClip* ClipAnimation::GetClip(const std::string& name) const {
    for (const auto& [held, clip] : m_Clips) {
        if (held == name) {
            return clip.Get();
        }
    }
    return nullptr;
}

std::vector<ClipAnimation::State> ClipAnimation::GetStates() const {
    std::vector<State> states;
    states.reserve(m_Clips.size());
    for (const auto& [name, clip] : m_Clips) {
        const AnimationClip* c = clip.Get();
        // A released clip still gets its entry, with length 0, so the list matches GetClipCount.
        states.push_back({name, c != nullptr ? c->GetLength() : 0.0f});
    }
    return states;
}

bool ClipAnimation::Play(const std::string& name) {
    // A failed lookup leaves the current clip playing and records nothing.
    if (GetClip(name) == nullptr) {
        return false;
    }
    m_Playing = true;
    m_PlayingName = name;
    m_Time = 0.0f;
    Keep("play", name);
    return true;
}

bool ClipAnimation::PlayDefault() {
    return !m_Clips.empty() && Play(m_Clips.front().first);
}

void ClipAnimation::Stop() {
    m_Playing = false;
    m_Time = 0.0f;
    // Recorded even when nothing was playing; the name is then that of the last clip played, or
    // empty.
    Keep("stop", m_PlayingName);
}

void ClipAnimation::Awake() {
    if (m_PlayOnAwake) {
        PlayDefault();
    }
}

void ClipAnimation::Advance(float deltaTime) {
    if (!m_Playing) {
        return;
    }
    const AnimationClip* clip = GetClip(m_PlayingName);
    if (clip == nullptr) {
        m_Playing = false;  // released under it
        return;
    }
    m_Time += deltaTime;
    // With a length of 1.0 and a time of 0.98, a step of 0.05 gives 1.03 and ends the clip. The
    // time stays at 1.03 and no stop is recorded. A looping clip's time is not wrapped, so it
    // grows past the length.
    if (!clip->IsLooping() && m_Time >= clip->GetLength()) {
        m_Playing = false;
    }
}

void ClipAnimation::Keep(const char* action, const std::string& name) {
    Kept().Add({Time::GetFrameCount(), GetInstanceId(), action, name});
}

void ClipAnimation::VisitRefs(RefVisitor& visitor) {
    for (auto& [name, clip] : m_Clips) {
        visitor(clip);
    }
}

void ClipAnimation::ReadMembers(const Json& json, ReadContext& ctx) {
    if (const Json* clips = ctx.Take(json, "clips")) {
        if (!clips->is_array()) {
            ctx.Fail(json, "clips", "expected a list of {\"name\", \"clip\"}");
            return;
        }
        // Entries are added as they are read, so those before a bad one stay in the list, and
        // playOnAwake is then not read.
        for (const Json& entry : *clips) {
            if (!entry.is_object()) {
                ctx.Fail(entry, "", "expected {\"name\", \"clip\"}");
                return;
            }
            std::string name;
            Ref<AnimationClip> clip;
            bool named = ctx.Read(entry, "name", name);
            bool given = ctx.ReadAsset<AnimationClip>(entry, "clip", clip);
            // Only while the context has no failure, so an earlier error is not followed by a
            // second one about a missing member.
            if (ctx.Ok() && (!named || !given)) {
                ctx.Fail(entry, named ? "clip" : "name", "missing");
            }
            if (!ctx.CheckMembers(entry)) {
                return;
            }
            if (clip) {
                AddClip(clip, name);
            }
        }
    }
    ctx.Read(json, "playOnAwake", m_PlayOnAwake);
}

std::vector<ClipAnimation::Request> ClipAnimation::GetRequests() {
    return Kept().Get();
}

void ClipAnimation::ClearRequests() {
    Kept().Clear();
}

}  // namespace platform::engine
