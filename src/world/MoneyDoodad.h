#pragma once
#include <cstdint>
#include <memory>

#include "world/EngineObj.h"

namespace game {

// A coin (or equipment) drop owned by an NPC: pops up, bounces, scatters a little around the
// NPC and rests until the server sends it to a tower, where it flies, speeding up, and goes.
// Purely visual: no id, tile or region; its owner drives every step.
class MoneyDoodad {
public:
    enum State : int32_t { kPopUp = 0, kBounce = 1, kRest = 2, kFlight = 5 };

    // The logic height of the ground the coin rests on.
    static constexpr float kGround = 2048.0f;
    static constexpr int32_t kFlightEffectRes = 7;
    static constexpr float kScale = 1.5f;
    static constexpr float kPopUpMs = 500.0f;
    static constexpr float kGlidePerSecond = 64.0f;
    static constexpr int32_t kGlideStop = 10;
    static constexpr int32_t kArrived = 16;
    static constexpr float kVelocityGain = 5.0f;

    MoneyDoodad() = default;
    MoneyDoodad(const MoneyDoodad&) = delete;
    MoneyDoodad& operator=(const MoneyDoodad&) = delete;
    ~MoneyDoodad();

    void Init();
    void SetupValue();
    void UnInit();
    // A coin at the source with the model of UI resource resID, flying later toward the end,
    // scattering within range; nothing when the resource has no path.
    void LoadDoodad(int32_t srcX, int32_t srcY, int32_t endX, int32_t endY, int32_t resID,
                    int32_t range);
    void SetDir(int32_t dir);
    void FlyToEndPos();
    // One logic frame.
    void Activate();
    void FrameMove(float elapsedTime);
    // One display step; true when the flight has ended.
    bool ProcessDoodad(float elapsedTime);

    float m_A = 0.0f;
    float m_B = 0.0f;
    float m_C = 0.0f;
    int32_t m_DestX = 0;
    int32_t m_DestY = 0;
    int32_t m_EndPosX = 0;
    int32_t m_EndPosY = 0;
    bool m_IsRemove = false;
    int32_t m_MaxHeight = 0;
    float m_MoveDis = 0.0f;
    int32_t m_NextFrame = 0;
    float m_RLDir = 0.0f;
    std::unique_ptr<EngineObj> m_RLObj;
    float m_RLX = 0.0f;
    float m_RLY = 0.0f;
    float m_RLZ = 0.0f;
    int32_t m_RotateSpeed = 0;
    bool m_ShowEndTag = false;
    int32_t m_State = kPopUp;
    float m_Velocity = 0.0f;
    int32_t _effectID = 0;

private:
    void Place(float height);
    // Moves the position toward (x, y) by step.
    void MoveToward(float x, float y, float distance, float step);
    void RemoveEffect();
};

}  // namespace game
