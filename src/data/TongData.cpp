#include "data/TongData.h"

namespace game {

void TongData::ClearData() {
    m_TongID = 0;
}

void TongData::LoadClientData() {}

void TongData::FrameLoop(float) {}

}  // namespace game
