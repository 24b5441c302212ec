/*
 * Stores render settings, global shader values and keywords for the whole process. The accessors
 * take the same lock, so single reads and writes may come from different threads, but a read
 * followed by a write is two steps. Reset restores a scale and interval of 1 and empties the rest.
 */
#include "platform/engine/Graphics.h"

#include <algorithm>

namespace platform::engine {

Graphics& Graphics::Instance() {
    static Graphics graphics;
    return graphics;
}

float Graphics::GetRenderScale() const {
    std::lock_guard guard(m_Lock);
    return m_RenderScale;
}

void Graphics::SetRenderScale(float scale) {
    std::lock_guard guard(m_Lock);
    m_RenderScale = scale;
}

int Graphics::GetRenderFrameInterval() const {
    std::lock_guard guard(m_Lock);
    return m_FrameInterval;
}

void Graphics::SetRenderFrameInterval(int interval) {
    std::lock_guard guard(m_Lock);
    // At least 1: an interval of 0 or -3 is stored as 1.
    m_FrameInterval = std::max(interval, 1);
}

void Graphics::SetGlobalFloat(const std::string& name, float value) {
    std::lock_guard guard(m_Lock);
    m_Floats[name] = value;
}

float Graphics::GetGlobalFloat(const std::string& name) const {
    std::lock_guard guard(m_Lock);
    auto it = m_Floats.find(name);
    // An unset name reads as 0 and is not added by the read; HasGlobal tells it from a stored 0.
    return it == m_Floats.end() ? 0.0f : it->second;
}

void Graphics::SetGlobalVector(const std::string& name, const Vec4& value) {
    std::lock_guard guard(m_Lock);
    m_Vectors[name] = value;
}

Vec4 Graphics::GetGlobalVector(const std::string& name) const {
    std::lock_guard guard(m_Lock);
    auto it = m_Vectors.find(name);
    return it == m_Vectors.end() ? Vec4{} : it->second;
}

bool Graphics::HasGlobal(const std::string& name) const {
    std::lock_guard guard(m_Lock);
    // Floats and vectors are held apart, so one name can have a value in both.
    return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0;
}

void Graphics::EnableKeyword(const std::string& keyword) {
    std::lock_guard guard(m_Lock);
    m_Keywords.insert(keyword);
}

void Graphics::DisableKeyword(const std::string& keyword) {
    std::lock_guard guard(m_Lock);
    // Enables are not counted: one disable undoes several enables, and disabling an absent keyword
    // does nothing.
    m_Keywords.erase(keyword);
}

bool Graphics::IsKeywordEnabled(const std::string& keyword) const {
    std::lock_guard guard(m_Lock);
    return m_Keywords.count(keyword) != 0;
}

void Graphics::Reset() {
    // Held for the whole reset, so no reader sees it half done.
    std::lock_guard guard(m_Lock);
    m_RenderScale = 1.0f;
    m_FrameInterval = 1;
    m_Floats.clear();
    m_Vectors.clear();
    m_Keywords.clear();
}

}  // namespace platform::engine
