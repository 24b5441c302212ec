#include "services/Loader.h"

namespace game {

Loader& Loader::Ins() {
    static Loader ins;
    return ins;
}

void Loader::Init() {}
void Loader::UnInit() {}
void Loader::LoadFixPatchGameLogic() {}
void Loader::LoadFixPatchGameCorvex() {}

}  // namespace game
