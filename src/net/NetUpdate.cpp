#include "net/NetUpdate.h"

#include "core/ZvLog.h"

namespace game {

NetUpdate* NetUpdate::_Ins = nullptr;

NetUpdate::NetUpdate() {
    if (_Ins != nullptr) {
        ZvLog::Error("update instance is not null");
    }
    _Ins = this;
}

NetUpdate::~NetUpdate() {
    if (_Ins == this) {
        _Ins = nullptr;
    }
}

}  // namespace game
