#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "ui/core/UICommonFun.h"

namespace platform::ui {
class Graph;
class Loader;
}  // namespace platform::ui

namespace game {

class EngineObj;
class UIWndManager;

// What the card draw's windows share: the window registry, pooled model handles and the
// pictures they load by resource id.
namespace DrawWindowCommon {

// A handle from the pool, initialised without owner.
std::unique_ptr<EngineObj> TakeModel();
// Uninitialises the handle, gives it back to the pool and forgets it; nothing for none.
void ReturnModel(std::unique_ptr<EngineObj>& handle);
// FullLoaderImg of the resource; true when it took a reference (the resource has a path), which
// the caller gives back with ReleasePicture.
bool LoadPicture(platform::ui::Loader* loader, int32_t resID,
                 std::optional<UICommonFun::Scale9Grid> grid);
void ReleasePicture(int32_t resID);
// The path of a UI resource; "" without a configuration or a row.
std::string ResPath(int32_t resID);

}  // namespace DrawWindowCommon

}  // namespace game
