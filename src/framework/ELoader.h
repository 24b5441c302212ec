#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "framework/ObjectReference.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace game {

// The framework's table of shared assets: each key is fetched once, handed to every later user
// from memory and released when its last user unloads it or its pool is emptied. Keys come from
// tables and effect descriptions; the asset system checks each one before it loads. Main thread
// only.
class ELoader {
public:
    template <class T>
    using Callback = std::function<void(const platform::engine::Ref<T>&)>;

    static std::unordered_map<std::string, ObjectReference>& OriginSource();

    // A key in the table is counted and called back at once, before this returns (null when the
    // object is not a T). Otherwise the callback runs when the load completes, with null after
    // a failure; it never runs when no load could start.
    template <class T>
    static void LoadPrefabAsync(const std::string& key, Callback<T> callback) {
        auto& table = OriginSource();
        auto found = table.find(key);
        if (found != table.end()) {
            found->second.AddRef();
            if (callback) {
                callback(platform::engine::RefCast<T>(found->second.OriginObject));
            }
            return;
        }
        auto handle = platform::assets::AssetSystem::Instance().LoadObjectAsync<T>(key);
        if (!handle.IsValid()) {
            return;
        }
        handle.OnCompleted([key, callback = std::move(callback)](const auto& done) {
            platform::engine::Ref<T> result = done.GetResult();
            if (done.GetStatus() == platform::assets::AsyncOperationStatus::Succeeded && result) {
                Store(key, result, ReleaseOf(done));
            } else {
                LogError("Failed to load resource with key: " + key);
                result = {};
            }
            if (callback) {
                callback(result);
            }
        });
    }

    // The key's object as a T: at once from the table while it is alive, else after a load
    // (null on failure). An error raised by the load faults the task.
    template <class T>
    static platform::engine::Task<platform::engine::Ref<T>> LoadAsset(std::string key) {
        auto& table = OriginSource();
        auto found = table.find(key);
        if (found != table.end() && found->second.OriginObject) {
            found->second.AddRef();
            co_return platform::engine::RefCast<T>(found->second.OriginObject);
        }
        auto handle = platform::assets::AssetSystem::Instance().LoadObjectAsync<T>(key);
        platform::engine::Ref<T> result = co_await handle.Wait();
        if (result) {
            Store(key, result, ReleaseOf(handle));
            co_return result;
        }
        LogError("CorvexLoader.LoadAsset: Load [" + key + "] Failed");
        co_return platform::engine::Ref<T>{};
    }

    // Drops one reference; the last releases the asset and forgets the key.
    static void UnLoadAsset(const std::string& key);
    // Releases the asset whatever its count and forgets the key.
    static void DestoryAsset(const std::string& key);
    // Releases every asset and empties the table.
    static void Clear();

private:
    template <class T>
    static std::function<void()> ReleaseOf(const platform::assets::ObjectHandle<T>& handle) {
        return [handle] { platform::assets::AssetSystem::Instance().Release(handle); };
    }
    // A fresh record of count 1; a record stored meanwhile by an unmerged load of the same key
    // gives its asset back, so no load is left holding it.
    static void Store(const std::string& key,
                      const platform::engine::Ref<platform::engine::Object>& object,
                      std::function<void()> release);
    // An error line in the engine's log, with the key made printable.
    static void LogError(const std::string& text);
};

}  // namespace game
