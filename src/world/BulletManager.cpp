/*
 * Starts bullets from a pool, advances them each frame and sends the finished ones back for reuse.
 * AddBullet appends to the list, FrameMove takes a bullet out as soon as its ProcessBullet reports
 * the end, and RemoveAllBullet empties the list in one go. Both removals go through Release.
 */
#include "world/BulletManager.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "world/Character.h"

namespace game {

namespace {

const bool kPooled = ZvPoolManager::AddPool<Bullet>("Bullet");

// The reset comes first, so a bullet waiting in the pool holds no displays and no effect on a
// target.
void Release(std::unique_ptr<Bullet> bullet) {
    bullet->UnInit();
    ZvObjectPool<Bullet>::Return(std::move(bullet));
}

}  // namespace

BulletManager::~BulletManager() {
    RemoveAllBullet();
}

bool BulletManager::Init() {
    RemoveAllBullet();
    return true;
}

bool BulletManager::AddBullet(Character* caster, int32_t skillID, int32_t bulletID,
                              uint32_t targetID, int32_t destX, int32_t destY,
                              int32_t responseParam) {
    if (bulletID <= 0) {
        return true;
    }
    const ConfigManager* config = ConfigManager::Inst;
    const BulletRepresent* row = config != nullptr && config->m_Configs
                                     ? config->m_Configs->GetBulletRepresent(bulletID)
                                     : nullptr;
    if (row == nullptr) {
        return false;
    }
    if (row->path.empty()) {
        return true;
    }
    std::unique_ptr<Bullet> bullet = ZvObjectPool<Bullet>::Get();
    Bullet* started = bullet.get();
    m_BulletList.push_back(std::move(bullet));
    started->Init(bulletID, caster != nullptr ? caster->m_ID : 0, skillID, targetID, destX, destY,
                  responseParam);
    return true;
}

void BulletManager::FrameMove(float deltaTime) {
    // Runs from the back, so an erase shifts only bullets that have had their frame: of three,
    // removing index 1 moves down the old index 2, already processed.
    for (auto i = static_cast<std::ptrdiff_t>(m_BulletList.size()) - 1; i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        if (m_BulletList[index]->ProcessBullet(deltaTime)) {
            std::unique_ptr<Bullet> done = std::move(m_BulletList[index]);
            m_BulletList.erase(m_BulletList.begin() + i);
            Release(std::move(done));
        }
    }
}

void BulletManager::RemoveAllBullet() {
    // Moved out first, so m_BulletList is empty before the first bullet is released.
    std::vector<std::unique_ptr<Bullet>> bullets = std::move(m_BulletList);
    m_BulletList.clear();
    for (std::unique_ptr<Bullet>& bullet : bullets) {
        Release(std::move(bullet));
    }
}

}  // namespace game
