#include "ui/core/UIBind.h"

#include <utility>

#include "core/ZvLog.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Transition.h"

namespace game {

namespace {

// A local static is built on first use, so a record made during the start-up of another unit finds
// the list ready.
std::vector<BindMiss>& BindEntries() {
    static std::vector<BindMiss> entries;
    return entries;
}

std::vector<std::string>& UrlEntries() {
    static std::vector<std::string> entries;
    return entries;
}

UrlLog::ItemCheck& UrlItemCheck() {
    static UrlLog::ItemCheck check;
    return check;
}

constexpr std::string_view kUrlPrefix = "ui://";

}  // namespace

void BindLog::Record(BindMiss miss) {
    // Written before the move below, which may leave the strings of miss empty.
    ZvLog::Error("UI bind failed: package \"" + miss.package + "\" component \"" + miss.component +
                 "\" has no " + miss.kind + " \"" + miss.child + "\"");
    BindEntries().push_back(std::move(miss));
}

const std::vector<BindMiss>& BindLog::Entries() {
    return BindEntries();
}

void BindLog::Clear() {
    BindEntries().clear();
}

void UrlLog::SetItemCheck(ItemCheck check) {
    UrlItemCheck() = std::move(check);
}

bool UrlLog::Check(std::string_view url) {
    const ItemCheck& check = UrlItemCheck();
    if (!check || !url.starts_with(kUrlPrefix)) {
        return true;
    }
    const std::string_view rest = url.substr(kUrlPrefix.size());
    const size_t slash = rest.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view item = rest.substr(slash + 1);
        if (item.empty() || check(rest.substr(0, slash), item)) {
            return true;
        }
    }
    UrlEntries().emplace_back(url);
    return false;
}

const std::vector<std::string>& UrlLog::Entries() {
    return UrlEntries();
}

void UrlLog::Clear() {
    UrlEntries().clear();
}

namespace UIBind {

void ReportMiss(const platform::ui::Component* from, std::string_view child,
                std::string_view kind) {
    const platform::ui::Component* source = from;
    // Climbs to the nearest ancestor made from a package. With a null from, or no such ancestor,
    // the miss is still recorded, with empty package and component.
    while (source != nullptr && source->packageName().empty()) {
        source = source->parent();
    }
    BindMiss miss;
    if (source != nullptr) {
        miss.package = source->packageName();
        miss.component = source->itemName();
    }
    miss.child = std::string(child);
    miss.kind = std::string(kind);
    BindLog::Record(std::move(miss));
}

platform::ui::Controller* Ctrl(const platform::ui::Component* from, std::string_view name) {
    platform::ui::Controller* found = from != nullptr ? from->GetController(name) : nullptr;
    if (found == nullptr) {
        ReportMiss(from, name, "controller");
    }
    return found;
}

platform::ui::Transition* Trans(const platform::ui::Component* from, std::string_view name) {
    platform::ui::Transition* found = from != nullptr ? from->GetTransition(name) : nullptr;
    if (found == nullptr) {
        ReportMiss(from, name, "transition");
    }
    return found;
}

}  // namespace UIBind

}  // namespace game
