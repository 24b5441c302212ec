#include "framework/PreloadAssets.h"

namespace game {

PreloadAssets::PreloadAssets() {
    s_Instance = this;
}

PreloadAssets::~PreloadAssets() {
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

}  // namespace game
