#pragma once
#include "framework/SfxDescription.h"
#include "platform/engine/Ref.h"

namespace game {

class ESfx;

// One record of a tag inside its description. Descriptions are shared assets that a scene
// change may release while effects still hold their tags, so the record is handed out only
// while its description lives.
template <class R>
class TagRecord {
public:
    TagRecord() = default;
    TagRecord(const platform::engine::Ref<SfxParticle>& description, R* record)
        : m_Description(description), m_Record(record) {}

    R* Get() const { return m_Description ? m_Record : nullptr; }
    void Reset() {
        m_Description = {};
        m_Record = nullptr;
    }

private:
    platform::engine::Ref<SfxParticle> m_Description;
    R* m_Record = nullptr;
};

// The common lifecycle of the tag objects an effect builds from its description: bind when the
// effect clock reaches the bind time, update every running frame, end at bind time plus life
// time or when the effect is recycled, give a death time as the effect ends, and be destroyed
// with the effect's component. A plain object that runs only when its effect calls it.
class ITag {
public:
    explicit ITag(const BaseSfx& record) : BindTime(record.bindTime), LifeTime(record.lifeTime) {}
    virtual ~ITag() = default;
    ITag(const ITag&) = delete;
    ITag& operator=(const ITag&) = delete;

    float BindTime = 0.0f;
    float LifeTime = 0.0f;
    platform::engine::Ref<ESfx> Sfx;
    bool BindEnd = false;
    bool LifeEnd = false;

    // Readies the tag for a new use of its effect.
    void Init(ESfx& effect);
    // One running frame at effect time t: bind, update, and the end by the life time.
    void Update(float t);
    float Death() { return OnDeath(); }
    // Ends the tag, also when its life time already ended it.
    void Dispose() {
        LifeEnd = true;
        OnDispose();
    }
    void Destory() { OnDestroy(); }

protected:
    virtual void OnBind() = 0;
    virtual void OnDispose() = 0;
    virtual void OnDestroy() = 0;
    virtual void OnUpdate(float t) { (void)t; }
    virtual float OnDeath() { return 0.0f; }

    // The driving effect, null once it is gone.
    ESfx* Effect() const;
};

}  // namespace game
