#include "world/EngineObj.h"

#include "core/ZvPoolManager.h"

namespace game {

namespace {

const bool kPooled = ZvPoolManager::AddPool<EngineObj>("EngineObj");

}  // namespace

void EngineObj::Init(EngineObj* owner) {
    hasRLEffect = false;
    hasRLCharacter = false;
    m_OwnerObj = owner;
}

void EngineObj::UnInit() {
    DisposeEngineObj();
    m_OwnerObj = nullptr;
}

void EngineObj::DisposeEngineObj() {
    _isPlayUIShow = false;
    _oldRotateX = -1.0f;
    _oldRotateY = -1.0f;
    hasRLEffect = false;
    hasRLCharacter = false;
    _uiDefaultAni.clear();
}

void EngineObj::PlayEffect(const std::string& url, EngineObj* /*target*/) {
    DisposeEngineObj();
    if (url.empty()) {
        return;
    }
}

void EngineObj::StopEffect() {
    hasRLEffect = false;
}

void EngineObj::SetPoision(const Vector3& /*position*/) {}

void EngineObj::SetRotate(float /*x*/, float /*y*/) {}

void EngineObj::SetPlaySpeed(float /*speed*/) {}

void EngineObj::PlayAnimation(const std::string& /*aniName*/) {}

}  // namespace game
