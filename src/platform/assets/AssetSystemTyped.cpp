// The typed half of the asset system: objects built from files, scenes, the boot scene and the
// test controls. Workers only read bytes and parse JSON; everything else runs on the main thread
// in the drain hook.
#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <set>

#include "platform/assets/AssetFetch.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/ByteFetch.h"
#include "platform/assets/HeldCounts.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetPath.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/EngineScene.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Node.h"
#include "platform/engine/NodeFileReader.h"
#include "platform/engine/Player.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Template.h"

namespace platform::assets {

using engine::AssetPath;

namespace {

using engine::EngineLog;
using engine::Json;
using engine::Node;
using engine::Object;
using engine::Player;
using engine::Ref;
using SteadyClock = std::chrono::steady_clock;

void LogError(const std::string& text) {
    EngineLog::Instance().Write(EngineLog::Severity::Error, text);
}

void LogWarning(const std::string& text) {
    EngineLog::Instance().Write(EngineLog::Severity::Warning, text);
}

// Identifies the player whose objects are alive, with 0 for no player. Pending loads and the table
// of loaded objects remember this number, so that what belongs to an earlier player can be told
// apart and dropped.
uint64_t CurrentRun() {
    Player* player = Player::Current();
    return player != nullptr ? player->GetRunId() : 0;
}

// One file of a load's closure.
struct FileState {
    std::string m_Id;
    AssetTypes::Kind m_Kind = AssetTypes::Kind::Text;
    // Null when the address was refused. AddFile marks such a file parsed and missing at once, so
    // code that deals with unparsed files may use the pointer without a test.
    std::shared_ptr<ByteFetch> m_Fetch;
    bool m_Parsed = false;
    // Not found or unreadable: null where it is referred to, a failure where it is loaded.
    bool m_Missing = false;
    std::string m_MissingWhy;
    // Set when the file was read but nothing can be built from it. Unlike a missing file, this
    // also fails the files that refer to it.
    std::string m_Error;
    std::vector<std::string> m_References;
};

// A file's references for its reader.
class Lookup : public engine::AssetLookup {
public:
    // True as well for a reference whose file is missing: its entry exists with a null Ref, and
    // Find returns null for it. A reader can thus tell a missing file from an address that was not
    // collected as a reference.
    bool Has(const std::string& address) const override { return m_Objects.count(address) != 0; }
    Object* Find(const std::string& address) const override {
        auto it = m_Objects.find(address);
        return it == m_Objects.end() ? nullptr : it->second.Get();
    }
    std::map<std::string, Ref<Object>> m_Objects;
};

}  // namespace

// Keeps the queue of typed and scene loads and the table of loaded objects. A load enters through
// Begin, AddFile and Advance gather its files, and Step finishes it in a drain. Build enters new
// objects with no holds; the handle, file or scene that wants one then adds its own hold, and
// Sweep destroys what is left at zero.
struct AssetSystem::Typed {
    enum class Kind { Object, Scene, Unload, Boot };

    struct Pending {
        uint64_t m_Seq = 0;
        // The player run the load was started in. Step drops the load when another run is current.
        uint64_t m_Run = 0;
        Kind m_Kind = Kind::Object;
        std::string m_Address;
        uint64_t m_DueFrame = 0;
        std::shared_ptr<detail::LoadState> m_State;
        // Used to name the wanted type in the error text; m_IsA makes the decision.
        const std::type_info* m_Wanted = nullptr;
        bool (*m_IsA)(Object*) = nullptr;
        AssetFault m_Fault = AssetFault::None;
        // Known at the start: the load fails at its drain with this.
        std::string m_EarlyError;
        SceneInstance m_Unload;
        // The closure: the file itself and what it refers to, directly or through other files,
        // without objects that were already loaded. References to elements must survive inserts,
        // because Advance adds files while it walks the reference list of another one; std::map
        // guarantees that.
        std::map<std::string, FileState> m_Files;
    };

    struct Loaded {
        Ref<Object> m_Object;
        // Handles and files that hold it.
        int m_Holds = 0;
        // The part of m_Holds that comes from handles. With m_Holds 3 and m_Handles 1, two more
        // holds belong to files or scenes, and releasing the handle leaves the object alive.
        int m_Handles = 0;
        // The addresses this object holds, one hold each, given back by Unhold when the object is
        // destroyed.
        std::vector<std::string> m_References;
    };

    explicit Typed(AssetSystem& system) : m_System(system) {}

    AssetSystem& m_System;
    uint64_t m_NextSeq = 1;
    int m_Latency = 1;
    std::deque<Pending> m_Pending;
    uint64_t m_Run = 0;
    std::unordered_map<std::string, Loaded> m_Loaded;
    // What the active scene's file and the boot scene's persistent roots hold.
    std::vector<std::string> m_SceneHolds;
    std::vector<std::string> m_BootHolds;
    // Addresses stopped by the test control; this has nothing to do with the hold counts.
    std::set<std::string> m_Held;
    std::unordered_map<std::string, AssetFault> m_Faults;
    std::unordered_map<std::string, AssetStats> m_Stats;
    std::deque<SceneLoadRecord> m_SceneLoads;

    // Objects of an earlier player died with it.
    void Purge() {
        uint64_t run = CurrentRun();
        if (run == m_Run) {
            return;
        }
        m_Run = run;
        m_Loaded.clear();
        m_SceneHolds.clear();
        m_BootHolds.clear();
        for (auto& [address, stats] : m_Stats) {
            stats.held = 0;
        }
    }

    // Finds the entry of an address whose object still exists. The lookup itself can erase an
    // entry, so it must not be called while m_Loaded is being iterated. The pointer stays good
    // when other entries are added, until this entry is erased.
    Loaded* LiveEntry(const std::string& address) {
        auto it = m_Loaded.find(address);
        if (it == m_Loaded.end()) {
            return nullptr;
        }
        if (!it->second.m_Object) {
            // Destroyed by someone else: loads build it again.
            m_Loaded.erase(it);
            return nullptr;
        }
        return &it->second;
    }

    void Hold(const std::string& address) {
        if (Loaded* entry = LiveEntry(address)) {
            ++entry->m_Holds;
        }
    }

    // Takes one hold away and destroys the object with the last one, then does the same for its
    // references. If a refers to b and b also has a handle, b has two holds: releasing a destroys
    // a and leaves b with one.
    void Unhold(const std::string& address) {
        auto it = m_Loaded.find(address);
        if (it == m_Loaded.end() || --it->second.m_Holds > 0) {
            return;
        }
        // The entry leaves the table before the object is destroyed, so code that runs during the
        // destruction does not find a dying object there. The local copy keeps the reference list
        // for the loop below.
        Loaded gone = std::move(it->second);
        m_Loaded.erase(it);
        Object::DestroyImmediate(gone.m_Object);
        for (const std::string& reference : gone.m_References) {
            Unhold(reference);
        }
    }

    // What a failed build left without a holder goes again.
    void Sweep() {
        for (bool again = true; again;) {
            again = false;
            for (auto& [address, entry] : m_Loaded) {
                if (entry.m_Holds <= 0) {
                    // The key dies with its entry, hence the copy. The extra hold takes the count
                    // from 0 to 1, so that Unhold brings it back to 0 and releases the references
                    // too. Unhold may erase several entries, which is why the walk starts again.
                    std::string gone = address;
                    ++entry.m_Holds;
                    Unhold(gone);
                    again = true;
                    break;
                }
            }
        }
    }

    // Adds a file to the closure and starts reading it unless it is loaded already.
    void AddFile(Pending& pending, const std::string& address) {
        // The first test also makes cycles end: if a refers to b and b to a, the second a adds
        // nothing, and Build reports the cycle later.
        if (pending.m_Files.count(address) != 0 || LiveEntry(address) != nullptr) {
            return;
        }
        FileState& file = pending.m_Files[address];
        file.m_Fetch = m_System.Fetch(address, file.m_Id);
        file.m_Kind = AssetTypes::KindOf(file.m_Id);
        if (!file.m_Fetch) {
            file.m_Parsed = true;
            file.m_Missing = true;
            file.m_MissingWhy = "refused";
        }
    }

    // Takes every file whose bytes arrived and follows its references.
    void Advance(Pending& pending) {
        for (bool changed = true; changed;) {
            changed = false;
            for (auto& [address, file] : pending.m_Files) {
                if (file.m_Parsed || !file.m_Fetch->IsDone()) {
                    continue;
                }
                // Set before Parse, so a file is taken once whether or not its content is usable.
                file.m_Parsed = true;
                changed = true;
                Parse(address, file);
                for (const std::string& reference : file.m_References) {
                    AddFile(pending, reference);
                }
                break;  // the map changed; walk it again
            }
        }
    }

    // Sorts a fetched file into missing, unusable, or usable with its references listed. It is
    // called after IsDone has returned true; the worker writes nothing to the fetch after that
    // point, so the fields are read here without the lock.
    void Parse(const std::string& address, FileState& file) {
        ByteFetch& fetch = *file.m_Fetch;
        if (!fetch.m_Ok) {
            file.m_Missing = true;
            file.m_MissingWhy = fetch.m_Error;
            return;
        }
        bool json = !fetch.m_Doc.is_discarded();
        std::string error;
        switch (file.m_Kind) {
            case AssetTypes::Kind::Template:
            case AssetTypes::Kind::Scene:
                if (!json) {
                    file.m_Error = AssetPath::Printable(address) + ": not valid JSON";
                } else if (!engine::NodeFileReader::CollectReferences(fetch.m_Doc, address,
                                                                      file.m_References, error)) {
                    file.m_Error = error;
                }
                break;
            // Content that is not JSON is an error here just for ids ending in .json. With another
            // registered suffix the file passes without references, and its reader gets the raw
            // bytes.
            case AssetTypes::Kind::Registered: {
                const AssetTypes::Entry* entry = AssetTypes::Find(file.m_Id);
                if (entry != nullptr && json &&
                    !engine::NodeFileReader::CollectAssetMembers(fetch.m_Doc, entry->m_AssetMembers,
                                                                 address, fetch.m_Doc,
                                                                 file.m_References, error)) {
                    file.m_Error = error;
                }
                if (!json && file.m_Id.ends_with(".json")) {
                    file.m_Error = AssetPath::Printable(address) + ": not valid JSON";
                }
                break;
            }
            case AssetTypes::Kind::Text:
                file.m_Error = AssetPath::Printable(address) + ": not an object asset";
                break;
        }
    }

    bool Ready(const Pending& pending) const {
        for (const auto& [address, file] : pending.m_Files) {
            if (!file.m_Parsed) {
                return false;
            }
        }
        return true;
    }

    // Waits for the bytes of package files until the deadline (remote ones too when all);
    // false when the closure is still incomplete.
    bool AwaitReady(Pending& pending, SteadyClock::time_point deadline, bool all) {
        // Waits for one file at a time, all against the same deadline, and advances after each,
        // because a file that arrives may name others to wait for. When all is false the loop also
        // ends with remote files outstanding, and Ready then returns false.
        for (;;) {
            Advance(pending);
            ByteFetch* waiting = nullptr;
            for (auto& [address, file] : pending.m_Files) {
                if (!file.m_Parsed && (all || !file.m_Fetch->m_Remote)) {
                    waiting = file.m_Fetch.get();
                    break;
                }
            }
            if (waiting == nullptr) {
                return Ready(pending);
            }
            std::unique_lock<std::mutex> lock(waiting->m_Lock);
            if (!waiting->m_Ready.wait_until(lock, deadline,
                                             [waiting] { return waiting->m_Done; })) {
                return false;
            }
        }
    }

    // A null object with m_Ok true means that the file is missing. The caller decides what
    // follows: a reference becomes null with a warning, while the requested file itself makes the
    // load fail.
    struct Built {
        bool m_Ok = true;
        Ref<Object> m_Object;
    };

    // Builds a file after its references, depth first; reuses what is loaded.
    Built Build(Pending& pending, const std::string& address, std::vector<std::string>& stack,
                std::string& error) {
        // This is how files share an object: if b and c both refer to d, the first builds d and
        // the second finds it here.
        if (Loaded* entry = LiveEntry(address)) {
            return {true, entry->m_Object};
        }
        // The stack is the path from the outermost file down to this one, not a list of all files
        // built. With a referring to b and b to a, it holds a and b when a comes up again, and the
        // message reads a -> b -> a.
        if (std::find(stack.begin(), stack.end(), address) != stack.end()) {
            std::string cycle;
            for (auto it = std::find(stack.begin(), stack.end(), address); it != stack.end();
                 ++it) {
                cycle += AssetPath::Printable(*it) + " -> ";
            }
            error = "reference cycle: " + cycle + AssetPath::Printable(address);
            return {false, {}};
        }
        // The outermost file is checked with an empty stack, so a chain of 16 files passes and the
        // 17th, which finds 16 on the stack, fails. Files already loaded return earlier and are
        // not limited by this.
        if (static_cast<int>(stack.size()) >= kMaxNestedFiles) {
            error = AssetPath::Printable(stack.front()) + ": files nested deeper than " +
                    std::to_string(kMaxNestedFiles);
            return {false, {}};
        }
        auto found = pending.m_Files.find(address);
        if (found == pending.m_Files.end()) {
            error = AssetPath::Printable(address) + ": not loaded";
            return {false, {}};
        }
        FileState& file = found->second;
        if (file.m_Missing) {
            return {true, {}};
        }
        if (!file.m_Error.empty()) {
            error = file.m_Error;
            return {false, {}};
        }
        if (file.m_Kind == AssetTypes::Kind::Scene) {
            error = AssetPath::Printable(address) + ": a scene is loaded only as a scene";
            return {false, {}};
        }
        Lookup lookup;
        stack.push_back(address);
        // When a reference fails, the ones built before it stay in m_Loaded without a hold. The
        // functions that start a build call Sweep on failure to destroy them.
        for (const std::string& reference : file.m_References) {
            Built built = Build(pending, reference, stack, error);
            if (!built.m_Ok) {
                stack.pop_back();
                return built;
            }
            if (!built.m_Object) {
                LogWarning("missing reference " + AssetPath::Printable(reference) + " in " +
                           AssetPath::Printable(address));
            }
            lookup.m_Objects[reference] = built.m_Object;
        }
        stack.pop_back();

        Ref<Object> object;
        ByteFetch& fetch = *file.m_Fetch;
        if (file.m_Kind == AssetTypes::Kind::Template) {
            object = engine::NodeFileReader::ReadTemplate(fetch.m_Doc, address, lookup, error);
        } else {
            object = ReadRegistered(address, file, lookup, error);
        }
        if (!object) {
            return {false, {}};
        }
        // The entry starts with zero holds, which its user has to raise before the next Sweep. A
        // reference gets one hold however often the file names it, since the lookup has one entry
        // per address. m_References records the same addresses, so Unhold gives back what was
        // taken here; missing references appear in neither.
        Loaded& entry = m_Loaded[address];
        entry.m_Object = object;
        for (const auto& [reference, held] : lookup.m_Objects) {
            if (held) {
                entry.m_References.push_back(reference);
                Hold(reference);
            }
        }
        return {true, object};
    }

    // Runs the reader registered for the location id and hands the object to the player's object
    // store. Until the member check and the error test are passed the object belongs to a
    // unique_ptr, so a rejected one is destroyed without having entered the store.
    Ref<Object> ReadRegistered(const std::string& address, FileState& file, const Lookup& lookup,
                               std::string& error) {
        const AssetTypes::Entry* entry = AssetTypes::Find(file.m_Id);
        Player* player = Player::Current();
        if (entry == nullptr || player == nullptr) {
            error = AssetPath::Printable(address) + ": no reader for its type";
            return {};
        }
        const Json& doc = file.m_Fetch->m_Doc;
        // Stands in for the discarded value when the bytes are not JSON, so the reader sees an
        // ordinary JSON null and can take the bytes from the context.
        static const Json kNull;
        const Json& given = doc.is_discarded() ? kNull : doc;
        engine::ReadContext ctx(address, given, &file.m_Fetch->m_Bytes, &lookup);
        std::unique_ptr<Object> made;
        try {
            made = entry->m_Read(given, ctx);
        } catch (const std::exception& e) {
            // Turns the exception into an error of this load, so it does not escape into the drain
            // and stop the loads behind it.
            ctx.Fail(std::string("reader failed: ") + e.what());
        }
        if (ctx.Ok() && given.is_object()) {
            ctx.CheckMembers(given);
        }
        if (!ctx.Ok() || !made) {
            error = ctx.Ok() ? AssetPath::Printable(address) + ": the reader made nothing"
                             : ctx.GetError();
            return {};
        }
        if (made->GetName().empty()) {
            made->SetName(address);
        }
        return Ref<Object>(player->GetObjects().Add(std::move(made)));
    }

    // Builds the references a scene file names; false with the error.
    bool BuildSceneReferences(Pending& pending, const FileState& file, Lookup& lookup,
                              std::string& error) {
        // The scene counts as the first file of the path. At most 15 nested files can follow it,
        // and a file that refers back to the scene is reported as a cycle.
        std::vector<std::string> stack{pending.m_Address};
        for (const std::string& reference : file.m_References) {
            Built built = Build(pending, reference, stack, error);
            if (!built.m_Ok) {
                return false;
            }
            if (!built.m_Object) {
                LogWarning("missing reference " + AssetPath::Printable(reference) + " in " +
                           AssetPath::Printable(pending.m_Address));
            }
            lookup.m_Objects[reference] = built.m_Object;
        }
        return true;
    }

    static void DestroyRoots(engine::EngineScene* scene) {
        // OnDestroy may make new roots there; a few rounds end any such chain.
        for (int round = 0; round < 4 && !scene->GetRoots().empty(); ++round) {
            // Copied, because destroying a root changes the scene's own list. Refs are used
            // because destroying one root may also destroy another that is still to come.
            std::vector<Ref<Node>> roots(scene->GetRoots().begin(), scene->GetRoots().end());
            for (const Ref<Node>& root : roots) {
                Object::DestroyImmediate(root);
            }
        }
    }

    // Swaps the content of the active scene and the assets its file holds. The old roots are
    // destroyed before their assets are released, so the nodes go before what they use. The new
    // holds are taken before the old ones are given back: an asset used by both scenes goes from 1
    // to 2 to 1 and is not destroyed in between. A current player is required.
    void ReplaceScene(const std::string& name, const std::vector<Node*>& roots,
                      std::vector<std::string> holds) {
        Player* player = Player::Current();
        DestroyRoots(player->GetScenes().Active());
        std::vector<std::string> old;
        old.swap(m_SceneHolds);
        for (const std::string& address : holds) {
            Hold(address);
        }
        m_SceneHolds = std::move(holds);
        for (const std::string& address : old) {
            Unhold(address);
        }
        engine::EngineScene* scene = player->GetScenes().ReplaceActive(name);
        engine::NodeFileReader::Place(roots, scene);
    }

    // The error fields are written before Finish, so whoever learns of the end from it can already
    // read them. raised sets m_Raised and the wording of the log line; the status is Failed in
    // both cases.
    void Fail(Pending& pending, const std::string& error, bool raised) {
        detail::LoadState& state = *pending.m_State;
        state.m_Error = error;
        state.m_Raised = raised;
        ++m_Stats[pending.m_Address].failed;
        LogError((raised ? "asset load raised an error: " : "asset load failed: ") + error);
        state.Finish(AsyncOperationStatus::Failed);
    }

    void Succeed(Pending& pending) {
        ++m_Stats[pending.m_Address].succeeded;
        pending.m_State->Finish(AsyncOperationStatus::Succeeded);
    }

    // Builds the requested object and gives the handle its hold. Three things make it fail: a
    // build error, a missing file, and an object of another type than the handle wants. On each of
    // them Sweep destroys the objects that were built for this load and found no holder.
    void FinishObject(Pending& pending) {
        std::string error;
        std::vector<std::string> stack;
        Built built = Build(pending, pending.m_Address, stack, error);
        detail::LoadState& state = *pending.m_State;
        if (built.m_Ok && !built.m_Object) {
            const FileState& file = pending.m_Files[pending.m_Address];
            error = AssetPath::Printable(pending.m_Address) + ": " + file.m_MissingWhy;
            built.m_Ok = false;
        }
        Object* object = built.m_Object.Get();
        // Tested for each handle, even when the object was already loaded, since an earlier load
        // may have asked for it as a different type.
        if (built.m_Ok && !pending.m_IsA(object)) {
            error = AssetPath::Printable(pending.m_Address) + " is a " +
                    engine::ReadContext::TypeName(typeid(*object)) + ", not a " +
                    engine::ReadContext::TypeName(*pending.m_Wanted);
            built.m_Ok = false;
        }
        if (!built.m_Ok) {
            Sweep();
            Fail(pending, error, false);
            return;
        }
        // A handle released while loading takes no hold, yet the operation still ends as
        // succeeded. The counts must be raised before Sweep, which would otherwise destroy the new
        // object; for a released handle that is the wanted effect, unless someone else holds the
        // object.
        if (!state.m_Released) {
            Loaded& entry = m_Loaded[pending.m_Address];
            ++entry.m_Holds;
            ++entry.m_Handles;
            ++m_Stats[pending.m_Address].held;
            state.m_Holding = true;
            state.m_Result = built.m_Object;
        }
        Sweep();
        Succeed(pending);
    }

    // Ends a scene load in one of three ways. An injected InvalidScene succeeds with an empty
    // instance and leaves the active scene alone, the built-in empty scene replaces it without a
    // file, and any other address is built from its closure.
    void FinishScene(Pending& pending) {
        detail::LoadState& state = *pending.m_State;
        uint64_t run = CurrentRun();
        if (pending.m_Fault == AssetFault::InvalidScene) {
            state.m_Scene = SceneInstance();
            Succeed(pending);
            return;
        }
        if (pending.m_Address == kEmptyScene) {
            ReplaceScene(kEmptyScene, {}, {});
            state.m_Scene = SceneInstance(engine::Scenes::GetActive(), run);
            Succeed(pending);
            return;
        }
        FileState& file = pending.m_Files[pending.m_Address];
        std::string error = file.m_Error;
        if (file.m_Missing) {
            error = AssetPath::Printable(pending.m_Address) + ": " + file.m_MissingWhy;
        }
        Lookup lookup;
        std::vector<std::pair<Node*, bool>> roots;
        // The references are built first because ReadScene takes them from lookup. The active
        // scene is not touched until all of this has succeeded, so a failed load leaves the
        // running scene in place.
        bool ok = error.empty() && BuildSceneReferences(pending, file, lookup, error) &&
                  engine::NodeFileReader::ReadScene(file.m_Fetch->m_Doc, pending.m_Address, lookup,
                                                    false, roots, error);
        if (!ok) {
            Sweep();
            Fail(pending, error, false);
            return;
        }
        std::vector<Node*> nodes;
        // The persist flag is ignored here: all roots go into the active scene. LoadBootScene is
        // where it matters.
        for (const auto& [node, persist] : roots) {
            nodes.push_back(node);
        }
        ReplaceScene(pending.m_Address, nodes, Held(lookup));
        // Runs after ReplaceScene has taken the holds; before that the new scene's references
        // could still be at zero and would be destroyed.
        Sweep();
        state.m_Scene = SceneInstance(engine::Scenes::GetActive(), run);
        Succeed(pending);
    }

    static std::vector<std::string> Held(const Lookup& lookup) {
        std::vector<std::string> held;
        for (const auto& [address, object] : lookup.m_Objects) {
            if (object) {
                held.push_back(address);
            }
        }
        return held;
    }

    // Replaces the active scene with an empty one under the start scene's name. Since no holds are
    // passed, the assets of the old scene's file are released along with its roots.
    void FinishUnload(Pending& pending) {
        engine::EngineScene* scene = pending.m_Unload.GetScene();
        Player* player = Player::Current();
        if (scene == nullptr) {
            Fail(pending, "UnloadSceneAsync: the scene instance is not valid", false);
            return;
        }
        if (scene == player->GetScenes().Persistent()) {
            Fail(pending, "UnloadSceneAsync: the persistent scene is never unloaded", false);
            return;
        }
        ReplaceScene(engine::Scenes::kStartSceneName, {}, {});
        Succeed(pending);
    }

    // The order decides which failure is reported: an error known at the start wins over an
    // injected one, and both end the load without using its files. NoOperation does not show up
    // here, because such a request is turned away before Begin.
    void Finish(Pending& pending) {
        if (!pending.m_EarlyError.empty()) {
            Fail(pending, pending.m_EarlyError, false);
            return;
        }
        if (pending.m_Fault == AssetFault::Fail) {
            Fail(pending, AssetPath::Printable(pending.m_Address) + ": injected failure", false);
            return;
        }
        if (pending.m_Fault == AssetFault::Raise) {
            Fail(pending, AssetPath::Printable(pending.m_Address) + ": injected error", true);
            return;
        }
        switch (pending.m_Kind) {
            case Kind::Object:
                FinishObject(pending);
                break;
            case Kind::Scene:
                FinishScene(pending);
                break;
            case Kind::Unload:
                FinishUnload(pending);
                break;
            // Boot loads are not queued; LoadBootScene carries them out itself.
            case Kind::Boot:
                break;
        }
    }

    // Requires a current player. Purge comes first so that m_Run is that player's run. The due
    // frame and the fault are fixed here: a load started in frame 10 with latency 2 is due in
    // frame 12, and later changes to either control do not reach it. The reference points into the
    // queue, so callers fill in the remaining fields before the next drain moves the entry.
    Pending& Begin(Kind kind, const std::string& address) {
        Purge();
        Pending pending;
        pending.m_Seq = m_NextSeq++;
        pending.m_Run = m_Run;
        pending.m_Kind = kind;
        pending.m_Address = address;
        pending.m_DueFrame = Player::Current()->GetFrameCount() + static_cast<uint64_t>(m_Latency);
        pending.m_State = std::make_shared<detail::LoadState>(address);
        auto fault = m_Faults.find(address);
        pending.m_Fault = fault == m_Faults.end() ? AssetFault::None : fault->second;
        ++m_Stats[address].started;
        m_Pending.push_back(std::move(pending));
        return m_Pending.back();
    }

    // Goes through the queue once per drain, oldest load first. A load is dropped if its player is
    // gone, kept if it is not due, held or incomplete, and finished otherwise. Kept loads retain
    // their order.
    void Step() {
        if (m_Pending.empty()) {
            return;
        }
        Player* player = Player::Current();
        uint64_t run = CurrentRun();
        uint64_t frame = player != nullptr ? player->GetFrameCount() : 0;
        bool manual = player != nullptr && player->GetMode() == Player::Mode::Manual;
        Purge();
        std::deque<Pending> batch;
        // The whole queue is taken out because a completion may start new loads: Begin then
        // appends to the emptied m_Pending and does not disturb this loop.
        batch.swap(m_Pending);
        std::deque<Pending> kept;
        for (Pending& pending : batch) {
            if (pending.m_Run != run || player == nullptr) {
                // Its player has shut down: the completion is dropped.
                pending.m_State->Drop();
                continue;
            }
            // Done before the due test, so loads that are early or held still have their
            // references requested in the meantime.
            Advance(pending);
            if (frame < pending.m_DueFrame || m_Held.count(pending.m_Address) != 0) {
                kept.push_back(std::move(pending));
                continue;
            }
            if (!Ready(pending) && manual) {
                // Tests know the frame: the drain waits for package files, not for remote ones.
                auto deadline = SteadyClock::now() + std::chrono::seconds(kManualWaitSeconds);
                AwaitReady(pending, deadline, false);
                bool remoteLeft = false;
                bool packageLeft = false;
                for (const auto& [address, file] : pending.m_Files) {
                    if (!file.m_Parsed) {
                        (file.m_Fetch->m_Remote ? remoteLeft : packageLeft) = true;
                    }
                }
                // Fails the load just when package files alone are outstanding. If a remote file
                // is missing as well, the load stays queued and is tried again in the next drain.
                if (packageLeft && !remoteLeft) {
                    pending.m_EarlyError =
                        AssetPath::Printable(pending.m_Address) + ": timed out reading its files";
                }
            }
            // An early error needs no files, so such a load is finished even when incomplete.
            // Other incomplete loads wait without blocking those behind them, which may therefore
            // complete first.
            if (!Ready(pending) && pending.m_EarlyError.empty()) {
                kept.push_back(std::move(pending));
                continue;
            }
            Finish(pending);
        }
        // Loads started by the completions come after the ones still waiting.
        for (Pending& pending : m_Pending) {
            kept.push_back(std::move(pending));
        }
        m_Pending.swap(kept);
    }
};

// The hook captures a bare this, and Typed keeps a reference to the same object. The destructor
// removes the hook before it stops the workers, so no drain can call into a system that is being
// destroyed.
AssetSystem::AssetSystem() : m_Counts(std::make_shared<HeldCounts>()) {
    m_Typed = std::make_shared<Typed>(*this);
    engine::MainThread::Instance().SetDrainHook([this] { StepTyped(); });
}

void AssetSystem::StepTyped() {
    m_Typed->Step();
}

// Runs on the main thread, since Resolve uses the catalog cache. The fetch is shared by the job
// and the load, so a worker can still finish its read after the load was dropped.
std::shared_ptr<ByteFetch> AssetSystem::Fetch(const std::string& address, std::string& id) {
    Source source;
    if (!Resolve(address, engine::Application::Instance().GetDataPath(), source)) {
        return nullptr;
    }
    id = source.m_Id;
    auto fetch = std::make_shared<ByteFetch>();
    // Set before the job is queued and not changed later, so the main thread reads it without the
    // lock. A file URL does not count as remote, so a manual drain waits for it as for a package
    // file.
    fetch->m_Remote = source.m_Kind == SourceKind::Http;
    Job job;
    job.m_Fetch = fetch;
    job.m_Source = std::move(source);
    Enqueue(std::move(job));
    return fetch;
}

// Runs on a worker. Reading and parsing happen before the lock is taken, so a main thread that
// asks whether the file is done is held up just for the moves. The results and m_Done change under
// one lock, so whoever sees m_Done sees the complete result.
void AssetSystem::ReadFetch(const Source& source, ByteFetch& fetch) {
    std::vector<uint8_t> bytes;
    std::string error;
    bool ok = source.m_Kind == SourceKind::Http
                  ? AssetFetch::FetchHttp(source.m_Target, bytes, error)
                  : AssetFetch::ReadFile(source.m_Target, bytes, error);
    // The last argument turns parse exceptions off; malformed input gives a discarded value, which
    // Parse recognizes.
    Json doc = ok ? Json::parse(bytes.begin(), bytes.end(), nullptr, false) : Json();
    if (!ok) {
        // A failed read is marked as discarded too, so that it cannot be mistaken for a file
        // containing a JSON null.
        doc = Json(Json::value_t::discarded);
    }
    std::lock_guard<std::mutex> lock(fetch.m_Lock);
    fetch.m_Ok = ok;
    fetch.m_Error = error;
    fetch.m_Bytes = std::move(bytes);
    fetch.m_Doc = std::move(doc);
    fetch.m_Done = true;
    fetch.m_Ready.notify_all();
}

// Queues a typed load and starts reading its file. Problems found here, such as an unsafe address
// or a wrong kind, are stored as early errors instead of failing at once, so the handle ends in
// its drain like any other.
std::shared_ptr<detail::LoadState> AssetSystem::StartObject(const std::string& address,
                                                            const std::type_info& type,
                                                            bool (*isA)(engine::Object*)) {
    Typed& typed = *m_Typed;
    auto fault = typed.m_Faults.find(address);
    // Tested before the player and before Begin: the request counts as started in the statistics
    // but leaves nothing in the queue.
    if (fault != typed.m_Faults.end() && fault->second == AssetFault::NoOperation) {
        ++typed.m_Stats[address].started;
        return nullptr;
    }
    if (Player::Current() == nullptr) {
        LogError("asset " + AssetPath::Printable(address) + " cannot be loaded without a player");
        return nullptr;
    }
    Typed::Pending& pending = typed.Begin(Typed::Kind::Object, address);
    pending.m_Wanted = &type;
    pending.m_IsA = isA;
    if (pending.m_Fault != AssetFault::None) {
        return pending.m_State;
    }
    // The load stays queued all the same, so a shared object arrives at the due frame and not
    // earlier than a fresh one would.
    if (typed.LiveEntry(address) != nullptr) {
        return pending.m_State;  // shared: nothing to read
    }
    if (!AssetPath::IsSafeRelativePath(address)) {
        pending.m_EarlyError = "unsafe address " + AssetPath::Printable(address);
        return pending.m_State;
    }
    typed.AddFile(pending, address);
    const FileState& file = pending.m_Files[address];
    // The kind follows from the location id, so it is known before any byte arrives. A refused
    // file has no fetch and is left to FinishObject, which reports why it is missing.
    if (file.m_Kind == AssetTypes::Kind::Scene) {
        pending.m_EarlyError =
            AssetPath::Printable(address) + ": a scene is loaded only with LoadSceneAsync";
    } else if (file.m_Kind == AssetTypes::Kind::Text && file.m_Fetch) {
        pending.m_EarlyError = AssetPath::Printable(address) + ": not an object asset";
    }
    return pending.m_State;
}

// Gives back the hold of one handle. A handle that is still loading or has failed holds nothing;
// marking it released is enough, and FinishObject then takes no hold for it.
void AssetSystem::ReleaseObject(const std::shared_ptr<detail::LoadState>& state) {
    if (!state || state->m_Released) {
        return;
    }
    Typed& typed = *m_Typed;
    typed.Purge();
    state->m_Released = true;
    ++typed.m_Stats[state->m_Address].released;
    if (!state->m_Holding) {
        return;
    }
    state->m_Holding = false;
    auto it = typed.m_Loaded.find(state->m_Address);
    // The entry must still be the very object this handle received. Otherwise the count of a newer
    // object at the same address would be lowered by a handle that never held it.
    if (it == typed.m_Loaded.end() || !(it->second.m_Object == state->m_Result)) {
        return;  // gone with its player, or destroyed and built anew since
    }
    // Both counts are lowered before Unhold, which may erase the entry that the iterator points
    // to.
    --it->second.m_Handles;
    --typed.m_Stats[state->m_Address].held;
    typed.Unhold(state->m_Address);
}

SceneHandle AssetSystem::LoadSceneAsync(const std::string& address, LoadSceneMode mode,
                                        bool activateOnLoad, int priority) {
    Typed& typed = *m_Typed;
    Player* player = Player::Current();
    SceneLoadRecord record{player != nullptr ? player->GetFrameCount() : 0, address, mode,
                           activateOnLoad, priority};
    // Recorded before any check, so requests that are refused or get an invalid handle are listed
    // too. Without a player the frame is 0.
    typed.m_SceneLoads.push_back(record);
    while (typed.m_SceneLoads.size() > EngineLog::kRecentMax) {
        typed.m_SceneLoads.pop_front();
    }
    auto fault = typed.m_Faults.find(address);
    if (fault != typed.m_Faults.end() && fault->second == AssetFault::NoOperation) {
        ++typed.m_Stats[address].started;
        return {};
    }
    if (player == nullptr) {
        LogError("scene " + AssetPath::Printable(address) + " cannot be loaded without a player");
        return {};
    }
    Typed::Pending& pending = typed.Begin(Typed::Kind::Scene, address);
    // Tested ahead of injected faults, so an unsupported mode is what gets reported. The line is
    // logged at the call, while the handle itself fails in its drain.
    if (mode != LoadSceneMode::Single || !activateOnLoad) {
        pending.m_EarlyError = "scene " + AssetPath::Printable(address) +
                               ": only single mode with activation on load is supported";
        LogError(pending.m_EarlyError);
        return SceneHandle(pending.m_State);
    }
    if (pending.m_Fault != AssetFault::None || address == kEmptyScene) {
        return SceneHandle(pending.m_State);
    }
    if (!AssetPath::IsSafeRelativePath(address)) {
        pending.m_EarlyError = "unsafe address " + AssetPath::Printable(address);
        return SceneHandle(pending.m_State);
    }
    typed.AddFile(pending, address);
    const FileState& file = pending.m_Files[address];
    // Tests the fetch as well, because a refused file should fail with the reason of its refusal,
    // which FinishScene reports, and not as a wrong kind.
    if (file.m_Fetch && file.m_Kind != AssetTypes::Kind::Scene) {
        pending.m_EarlyError = AssetPath::Printable(address) + ": not a scene";
    }
    return SceneHandle(pending.m_State);
}

SceneHandle AssetSystem::UnloadSceneAsync(const SceneInstance& instance, bool releaseHandle) {
    (void)releaseHandle;
    if (Player::Current() == nullptr) {
        LogError("a scene cannot be unloaded without a player");
        return {};
    }
    Typed::Pending& pending = m_Typed->Begin(Typed::Kind::Unload, "");
    // An unload takes no injected fault, whatever Begin found.
    pending.m_Fault = AssetFault::None;
    pending.m_Unload = instance;
    return SceneHandle(pending.m_State);
}

std::vector<SceneLoadRecord> AssetSystem::GetSceneLoads() const {
    return {m_Typed->m_SceneLoads.begin(), m_Typed->m_SceneLoads.end()};
}

// Does in one blocking call what other scene loads spread over drains. The pending load is a local
// that is not queued and has no m_State, so Finish, Fail and Succeed must not be used on it;
// errors are logged here instead.
bool AssetSystem::LoadBootScene(const std::string& address) {
    Typed& typed = *m_Typed;
    Player* player = Player::Current();
    if (player == nullptr) {
        LogError("boot scene " + AssetPath::Printable(address) + ": no player");
        return false;
    }
    typed.Purge();
    Typed::Pending pending;
    pending.m_Run = typed.m_Run;
    pending.m_Kind = Typed::Kind::Boot;
    pending.m_Address = address;
    std::string error;
    if (!AssetPath::IsSafeRelativePath(address)) {
        error = "unsafe address " + AssetPath::Printable(address);
    } else {
        typed.AddFile(pending, address);
        auto deadline = SteadyClock::now() + std::chrono::seconds(kManualWaitSeconds);
        FileState& file = pending.m_Files[address];
        // The flag true makes it wait for remote files too, because no later drain would pick them
        // up. The five seconds cover the whole closure, not each file.
        if (!typed.AwaitReady(pending, deadline, true)) {
            error = AssetPath::Printable(address) + ": timed out reading its files";
        } else if (file.m_Missing) {
            error = AssetPath::Printable(address) + ": " + file.m_MissingWhy;
        } else if (file.m_Kind != AssetTypes::Kind::Scene) {
            error = AssetPath::Printable(address) + ": not a scene";
        } else {
            error = file.m_Error;
        }
    }
    Lookup lookup;
    std::vector<std::pair<Node*, bool>> roots;
    // The conditions run from left to right, so the document is not touched when an earlier step
    // has set an error and the fetch may be null.
    bool ok = error.empty() &&
              typed.BuildSceneReferences(pending, pending.m_Files[address], lookup, error) &&
              engine::NodeFileReader::ReadScene(pending.m_Files[address].m_Fetch->m_Doc, address,
                                                lookup, true, roots, error);
    if (!ok) {
        typed.Sweep();
        LogError("boot scene failed: " + error);
        return false;
    }
    std::vector<Node*> persistent;
    std::vector<Node*> active;
    for (const auto& [node, persist] : roots) {
        (persist ? persistent : active).push_back(node);
    }
    // Everything the boot scene names stays: its persistent roots may use any of it.
    for (const std::string& held : Typed::Held(lookup)) {
        // Taken before the roots are placed and before Sweep, which would destroy assets without a
        // hold. These holds are not given back one by one; they end with a new player or with
        // ResetTyped.
        typed.Hold(held);
        typed.m_BootHolds.push_back(held);
    }
    engine::NodeFileReader::Place(persistent, player->GetScenes().Persistent());
    // No holds are passed for the active part, as the boot holds already cover it. Replacing this
    // scene later therefore leaves the boot assets loaded.
    typed.ReplaceScene(address, active, {});
    typed.Sweep();
    return true;
}

// Zero and negative values become 1, so a load is not due in the frame that started it. Loads
// already begun keep their due frame.
void AssetSystem::SetLatencyFrames(int frames) {
    m_Typed->m_Latency = std::max(1, frames);
}

// Checked at each drain, so it also stops a load that was started before the call. It acts on any
// queued load of the address.
void AssetSystem::Hold(const std::string& address) {
    m_Typed->m_Held.insert(address);
}

// Just lifts the hold. The load finishes in the next drain in which it is due and its files have
// arrived.
void AssetSystem::Complete(const std::string& address) {
    m_Typed->m_Held.erase(address);
}

// The fault stays in force for all later loads of the address until None is injected or the system
// is reset. Loads already begun keep the fault they started with.
void AssetSystem::Inject(const std::string& address, AssetFault fault) {
    if (fault == AssetFault::None) {
        m_Typed->m_Faults.erase(address);
    } else {
        m_Typed->m_Faults[address] = fault;
    }
}

// Purges first, so that held reads 0 for objects that went with an earlier player. The other
// counters survive a change of player.
AssetStats AssetSystem::GetStats(const std::string& address) const {
    m_Typed->Purge();
    auto it = m_Typed->m_Stats.find(address);
    return it == m_Typed->m_Stats.end() ? AssetStats{} : it->second;
}

std::vector<std::string> AssetSystem::GetOutstanding() const {
    m_Typed->Purge();
    std::vector<std::string> out;
    for (const auto& [address, entry] : m_Typed->m_Loaded) {
        // Objects kept by files or scenes alone have no handles and are left out, as are objects
        // that were destroyed while a handle still counts them.
        if (entry.m_Handles > 0 && entry.m_Object) {
            out.push_back(address);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Adds the handles of loads by address to those of typed loads. A destroyed object counts as not
// held, even if its handles were not released.
int AssetSystem::HeldCount(const std::string& address) const {
    int held = m_Counts->Get(address);
    auto it = m_Typed->m_Loaded.find(address);
    if (it != m_Typed->m_Loaded.end() && it->second.m_Object) {
        held += it->second.m_Handles;
    }
    return held;
}

int AssetSystem::HeldTotal() const {
    int held = m_Counts->Total();
    for (const auto& [address, entry] : m_Typed->m_Loaded) {
        if (entry.m_Object) {
            held += entry.m_Handles;
        }
    }
    return held;
}

// Forgets the typed state in one go, without counting holds down. Handles from before find no
// entry for their address afterwards, so releasing them changes no hold. Drop is called on queued
// loads first, as they will not reach a drain any more.
void AssetSystem::ResetTyped() {
    Typed& typed = *m_Typed;
    for (Typed::Pending& pending : typed.m_Pending) {
        pending.m_State->Drop();
    }
    typed.m_Pending.clear();
    typed.m_Latency = 1;
    typed.m_Held.clear();
    typed.m_Faults.clear();
    typed.m_Stats.clear();
    typed.m_SceneLoads.clear();
    typed.m_Loaded.clear();
    typed.m_SceneHolds.clear();
    typed.m_BootHolds.clear();
    // Set to the current run, so the next Purge does not clear what is loaded from here on.
    typed.m_Run = CurrentRun();
}

}  // namespace platform::assets
