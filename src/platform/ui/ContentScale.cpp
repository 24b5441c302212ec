/*
 * Fits the design size into the screen. Set stores the design size on the stage and applies it to
 * the root at once, in that order because Apply reads what Configure stored; Factor then reads the
 * result.
 */
#include "platform/ui/ContentScale.h"

#include <algorithm>

#include "platform/ui/Root.h"
#include "platform/ui/Toolkit.h"

namespace platform::ui {

void ContentScale::Set(float designWidth, float designHeight, ScreenMatchMode mode) {
    if (Toolkit* toolkit = Toolkit::Inst()) {
        Stage& stage = toolkit->GetStage();
        stage.GetContentScale().Configure(designWidth, designHeight, mode);
        stage.GetContentScale().Apply(stage.GetScreenWidth(), stage.GetScreenHeight(),
                                      toolkit->GetRoot());
    }
}

float ContentScale::Factor() {
    Toolkit* toolkit = Toolkit::Inst();
    return toolkit != nullptr ? toolkit->GetStage().GetContentScale().factor() : 1.0f;
}

void ContentScale::Configure(float designWidth, float designHeight, ScreenMatchMode mode) {
    m_DesignWidth = designWidth;
    m_DesignHeight = designHeight;
    m_Mode = mode;
}

void ContentScale::Apply(float screenWidth, float screenHeight, Root& root) {
    // Written so that NaN fails too.
    if (!IsConfigured() || !(screenWidth > 0) || !(screenHeight > 0)) {
        return;
    }
    // A 1000 x 500 design on a 3000 x 1000 screen has ratios 3 and 2, so the factor is 2 and the
    // root 1500 x 500: the spare width goes to the root.
    float factor = std::min(screenWidth / m_DesignWidth, screenHeight / m_DesignHeight);
    factor = std::min(factor, kMaxFactor);
    m_Factor = factor;
    root.SetScale(factor, factor);
    root.SetSize(screenWidth / factor, screenHeight / factor);
}

}  // namespace platform::ui
