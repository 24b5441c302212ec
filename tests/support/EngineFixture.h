#pragma once
// A fresh manual engine for each test: process state reset, a new player, one frame already run
// (so no test sees frame 0), and helpers that step frames of an exact length.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Player.h"
#include "tests/support/ResetGlobals.h"

namespace zvtest {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ResetGlobals();
        platform::engine::Clock::Instance().UseManual(1000);
        m_Player =
            std::make_unique<platform::engine::Player>(platform::engine::Player::Mode::Manual);
        Frame();
    }
    void TearDown() override {
        m_Player.reset();
        ResetGlobals();
    }

    platform::engine::Player& Engine() { return *m_Player; }
    void Frame(float dt = kFrame) { m_Player->RunFrames(1, dt); }
    void Frames(int count, float dt = kFrame) { m_Player->RunFrames(count, dt); }
    // Runs frames until pred holds, at most maxFrames; true when it held.
    template <class Pred>
    bool RunUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) {
                return true;
            }
            Frame();
        }
        return pred();
    }

    std::unique_ptr<platform::engine::Player> m_Player;
};

}  // namespace zvtest
