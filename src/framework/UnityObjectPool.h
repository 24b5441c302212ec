#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/ELoader.h"
#include "framework/PoolData.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

namespace game {

// Keeps, per asset key, the displays made for that key: idle ones ready for reuse (at most the
// pool's maximum per key) and the ones in use. What it cannot keep goes through the destroy
// function; idle displays of keys unused for a number of frames can be swept. Displays that
// died with a scene are never handed out again: dead idle ones are dropped unseen, and a
// display that died in use is only compared, never touched. Main thread only.
template <class T>
class UnityObjectPool {
public:
    using Element = platform::engine::Ref<T>;
    using CreateFunc = std::function<Element(const std::string& key)>;
    using DestroyFunc = std::function<void(const std::string& key, const Element& element)>;

    UnityObjectPool(CreateFunc createFunc, DestroyFunc destoryFunc, int32_t maxSize)
        : _maxSize(maxSize),
          _createFunc(std::move(createFunc)),
          _destoryFunc(std::move(destoryFunc)) {}

    // A display for the key, reused (oldest idle first) or new; null when none could be made.
    Element Get(const std::string& key) {
        PoolData<T>& data = Record(key);
        Element element;
        while (!element && !data.items.empty()) {
            element = data.items.front();
            data.items.erase(data.items.begin());
        }
        if (!element) {
            element = _createFunc ? _createFunc(key) : Element{};
        }
        data.lastUseFrame = Frame();
        if (element) {
            data.activeItems.push_back(element);
        }
        return element;
    }

    // True when the display was kept idle; false when it was refused (null, dead, or a key the
    // pool never saw: the element stays with the caller) or given to the destroy function.
    bool Release(const std::string& key, const Element& element) {
        if (!element) {
            platform::engine::EngineLog::Instance().Write(
                platform::engine::EngineLog::Severity::Warning, key + ", value is null.");
            return false;
        }
        auto found = _maps.find(key);
        if (found == _maps.end()) {
            return false;
        }
        PoolData<T>& data = found->second;
        Remove(data.activeItems, element);
        if (static_cast<int32_t>(data.items.size()) >= _maxSize) {
            DropDead(data.items);
        }
        if (static_cast<int32_t>(data.items.size()) >= _maxSize) {
            if (_destoryFunc) {
                _destoryFunc(key, element);
            }
            return false;
        }
        data.items.push_back(element);
        return true;
    }

    // The displays of the key in use, dead ones included; 0 for a key never used.
    int32_t MaxCount(const std::string& key) const {
        auto found = _maps.find(key);
        return found == _maps.end() ? 0 : static_cast<int32_t>(found->second.activeItems.size());
    }

    // Forgets every display without destroying any (they go with the scene that is replaced)
    // and drops each key's asset; the records stay.
    void DestoryAll() {
        for (auto key = _order.rbegin(); key != _order.rend(); ++key) {
            PoolData<T>& data = _maps.at(*key);
            data.activeItems.clear();
            data.items.clear();
            ELoader::DestoryAsset(*key);
        }
    }

    // Destroys the idle displays of every key unused for frameCount frames or more, unless the
    // key has a display in use or is ignored. The records and the keys' assets stay.
    void AutoClear(const std::vector<std::string>& ignore, int32_t frameCount) {
        int32_t now = Frame();
        for (auto key = _order.rbegin(); key != _order.rend(); ++key) {
            PoolData<T>& data = _maps.at(*key);
            if (now - data.lastUseFrame < frameCount || !data.activeItems.empty() ||
                std::find(ignore.begin(), ignore.end(), *key) != ignore.end()) {
                continue;
            }
            std::vector<Element> idle = std::move(data.items);
            data.items.clear();
            for (const Element& element : idle) {
                if (element && _destoryFunc) {
                    _destoryFunc(*key, element);
                }
            }
        }
    }

    // The key's record, or null for a key never used (tests and the profiler read it).
    const PoolData<T>* Find(const std::string& key) const {
        auto found = _maps.find(key);
        return found == _maps.end() ? nullptr : &found->second;
    }

private:
    static int32_t Frame() { return static_cast<int32_t>(platform::engine::Time::GetFrameCount()); }
    PoolData<T>& Record(const std::string& key) {
        auto found = _maps.find(key);
        if (found != _maps.end()) {
            return found->second;
        }
        _order.push_back(key);
        return _maps.emplace(key, PoolData<T>(static_cast<std::size_t>(std::max(_maxSize, 0))))
            .first->second;
    }
    static void DropDead(std::vector<Element>& list) {
        std::erase_if(list, [](const Element& element) { return !element; });
    }
    static void Remove(std::vector<Element>& list, const Element& element) {
        auto found = std::find(list.begin(), list.end(), element);
        if (found != list.end()) {
            list.erase(found);
        }
    }

    std::unordered_map<std::string, PoolData<T>> _maps;
    // The keys in the order they were first used; sweeps walk it from the last.
    std::vector<std::string> _order;
    int32_t _maxSize;
    CreateFunc _createFunc;
    DestroyFunc _destoryFunc;
};

}  // namespace game
