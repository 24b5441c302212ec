#include "data/DataManager.h"

namespace game {

DataManager* DataManager::Inst = nullptr;

DataManager::DataManager() {
    Inst = this;
}

DataManager::~DataManager() {
    if (Inst == this) {
        Inst = nullptr;
    }
}

}  // namespace game
