#pragma once
#include <functional>
#include <memory>

#include "platform/engine/IHostBehaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace game {

class App;

// The persistent host object of the first scene: the only part of the game the engine knows. It
// creates the application, forwards the engine's callbacks to it and shuts it down when the
// engine destroys it. Its node "Main" lives in the persistent scene, so scene loads keep it; the
// application parents the UI stage under it.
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

    // Made and persisted in OnCreated; null when there is no player.
    platform::engine::Ref<platform::engine::Node> m_Node;
    std::unique_ptr<App> m_App;

private:
    void ShutDown();

    AppFactory m_Factory;
};

}  // namespace game
