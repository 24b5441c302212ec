/*
 * Copies the node's forward direction into lightDir on each LateUpdate.
 */
#include "framework/LightHelper.h"

#include "platform/engine/Node.h"

namespace game {

void LightHelper::LateUpdate() {
    lightDir = GetNode()->GetForward();
}

}  // namespace game
