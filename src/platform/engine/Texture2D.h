#pragma once
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/ReadContext.h"

namespace platform::engine {

// A texture asset. Nothing is decoded: its size comes from a tiny JSON body, or is 1 x 1 with one
// mip for any other bytes.
class Texture2D final : public Object {
public:
    Texture2D() = default;
    Texture2D(std::string name, int width, int height, int mips = 1)
        : Object(std::move(name)), m_Width(width), m_Height(height), m_Mips(mips) {}

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetMipmapCount() const { return m_Mips; }

    // The bytes as {"width", "height", "mips"} (each a whole number of 1 or more), else 1 x 1.
    static std::unique_ptr<Texture2D> Read(const Json& doc, ReadContext& ctx);

private:
    int m_Width = 1;
    int m_Height = 1;
    int m_Mips = 1;
};

}  // namespace platform::engine
