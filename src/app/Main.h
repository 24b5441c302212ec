#pragma once
#include <functional>
#include <memory>

#include "platform/engine/IHostBehaviour.h"
#include "platform/engine/Transform.h"

namespace game {

class App;

// The persistent host object of the first scene: the only part of the game the engine knows. It
// creates the application, forwards the engine's callbacks to it and shuts it down when the
// engine destroys it.
class Main : public platform::engine::IHostBehaviour {
public:
    using AppFactory = std::function<std::unique_ptr<App>()>;

    // The factory makes the application at start; the default makes the game's own.
    explicit Main(AppFactory factory = nullptr);
    ~Main() override;

    void OnCreated() override;
    void Start() override;
    void Update(float dt) override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // The engine keeps the host object across scene loads.
    bool m_DontDestroyOnLoad = false;
    platform::engine::Transform m_Transform{"Main"};
    std::unique_ptr<App> m_App;

private:
    void ShutDown();

    AppFactory m_Factory;
};

}  // namespace game
