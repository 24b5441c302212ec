/*
 * Replaces the current 3D scene and prepares the display stocks for the new one. Load answers at
 * once for the current key; otherwise it calls UnLoad, records the key and awaits LoadScene.
 * LoadScene sets inGame and primes the stocks only after a valid scene arrives, so a failed load
 * leaves both untouched.
 */
#include "framework/EScene.h"

#include "framework/CameraManager.h"
#include "framework/DisplayStocks.h"
#include "framework/ECamera.h"
#include "framework/ESound.h"
#include "platform/assets/AssetSystem.h"

namespace game {

using platform::assets::AssetSystem;
using platform::assets::LoadSceneMode;
using platform::assets::SceneInstance;

platform::engine::Task<bool> EScene::Load(std::string key) {
    if (key.empty()) {
        auto load = LoadScene(kEmptyScene);
        co_return co_await load;
    }
    if (_lastSceneUrl == key) {
        co_return true;
    }
    // Must come before the key is recorded: UnLoad unloads an earlier "Empty" scene only while
    // _lastSceneUrl is unset.
    UnLoad();
    _lastSceneUrl = key;
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto load = LoadScene(std::move(key));
    co_return co_await load;
}

platform::engine::Task<bool> EScene::LoadScene(std::string key) {
    auto handle =
        AssetSystem::Instance().LoadSceneAsync(key, LoadSceneMode::Single, true, kLoadPriority);
    auto wait = handle.Wait();
    SceneInstance instance = co_await wait;
    _sceneInstance = instance;
    if (!instance.IsValid()) {
        co_return false;
    }
    // The screen fit reads which kind of scene is current through this hook.
    CameraManager::InGame = [] { return inGame; };
    ECamera::Init();
    DisplayStocks::Prime(DisplayStocks::Kind::Model, kModelStock);
    if (key == kVoidScene) {
        inGame = false;
        DisplayStocks::Prime(DisplayStocks::Kind::Effect, kVoidEffectStock);
    } else {
        inGame = true;
        DisplayStocks::Prime(DisplayStocks::Kind::Effect, kEffectStock);
    }
    // Comes after inGame is set, since the screen fit would otherwise work with the previous
    // scene's kind.
    if (CameraManager* rig = CameraManager::Instance()) {
        rig->ApplyScreenWidth();
    }
    co_return true;
}

void EScene::UnLoad() {
    if (!_lastSceneUrl && _sceneInstance.IsValid()) {
        AssetSystem::Instance().UnloadSceneAsync(_sceneInstance, true);
    }
    // Emptied before LoadScene primes them, or the new stocks would be thrown away.
    DisplayStocks::Empty(DisplayStocks::Kind::Effect);
    DisplayStocks::Empty(DisplayStocks::Kind::Model);
    if (ESound::Instance) {
        ESound::Instance->Init();
    }
}

void EScene::Reset() {
    _sceneInstance = SceneInstance();
    _lastSceneUrl.reset();
    inGame = false;
}

}  // namespace game
