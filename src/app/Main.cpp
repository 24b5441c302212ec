/*
 * Ties one App to the engine's lifecycle: OnCreated makes the node that Start passes to App::Init,
 * and updates reach the App until ShutDown releases it.
 */
#include "app/Main.h"

#include "app/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"

namespace game {

Main::Main(AppFactory factory) : m_Factory(std::move(factory)) {}

Main::~Main() = default;

void Main::OnCreated() {
    m_Node = platform::engine::Node::Create("Main");
    platform::engine::Node::Persist(m_Node.Get());
}

void Main::Start() {
    platform::engine::Screen::Instance().SetSleepTimeout(platform::engine::Screen::kNeverSleep);
    platform::engine::Application::Instance().SetTargetFrameRate(60);
    m_App = m_Factory ? m_Factory() : std::make_unique<App>();
    // A failed Init is still followed by UnInit, and m_App becomes null, so later updates and
    // OnDestroy do nothing.
    if (!m_App->Init(m_Node)) {
        ShutDown();
    }
}

void Main::Update(float) {
    if (m_App != nullptr) {
        m_App->FrameLoop();
    }
}

void Main::FixedUpdate() {
    if (m_App != nullptr) {
        m_App->Activate();
    }
}

void Main::OnDestroy() {
    ShutDown();
}

void Main::ShutDown() {
    if (m_App == nullptr) {
        return;
    }
    m_App->UnInit();
    m_App.reset();
}

}  // namespace game
