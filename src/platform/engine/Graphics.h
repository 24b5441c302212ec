#pragma once
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/engine/MathVector.h"

namespace platform::engine {

// The render pipeline's process-wide settings: the render scale, the on-demand frame interval
// (draw one frame in so many), and the global shader values and keywords every material sees.
// Nothing is drawn; the values read back as set. Safe to use from any thread.
class Graphics {
public:
    static Graphics& Instance();

    float GetRenderScale() const;
    void SetRenderScale(float scale);
    // Values below 1 count as 1.
    int GetRenderFrameInterval() const;
    void SetRenderFrameInterval(int interval);

    // A value never set reads 0.
    void SetGlobalFloat(const std::string& name, float value);
    float GetGlobalFloat(const std::string& name) const;
    void SetGlobalVector(const std::string& name, const Vec4& value);
    Vec4 GetGlobalVector(const std::string& name) const;
    bool HasGlobal(const std::string& name) const;
    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;

    // Scale 1, interval 1, no globals, no keywords.
    void Reset();

private:
    mutable std::mutex m_Lock;
    float m_RenderScale = 1.0f;
    int m_FrameInterval = 1;
    std::map<std::string, float> m_Floats;
    std::map<std::string, Vec4> m_Vectors;
    std::set<std::string> m_Keywords;
};

}  // namespace platform::engine
