/*
 * Exercises coroutine tasks and the completions that feed them. A task runs inside the call until
 * its first real wait; once a result is set, it resumes from the main-thread queue, so tests set a
 * result, often on a worker joined at once, then call Drain and look at the outcome. Other tests
 * cover exceptions, detached tasks, frames destroyed while waiting and completions dropped without
 * a result. Flags and step lists stay in the test and reach the coroutines by pointer, so they can
 * be read after a frame is gone.
 */
#include "platform/engine/Task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "tests/support/ResetGlobals.h"

using platform::engine::Completion;
using platform::engine::DestroyDetachedTasks;
using platform::engine::DetachedTaskCount;
using platform::engine::EngineLog;
using platform::engine::MainThread;
using platform::engine::Task;

namespace {

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { zvtest::ResetGlobals(); }
    void TearDown() override { zvtest::ResetGlobals(); }
    // Returns how many queued items ran, which lets a test check that a result queued exactly one
    // resume.
    static std::size_t Drain() { return MainThread::Instance().Drain(); }
    static int ErrorLines(const std::string& text) {
        int n = 0;
        for (auto& line : EngineLog::Instance().Recent()) {
            n += line.severity == EngineLog::Severity::Error && line.text == text;
        }
        return n;
    }
};

// Coroutines take what they use as parameters: a lambda's captures would not live in the frame.
Task<int> AddOne(Task<int> inner, std::thread::id* ranOn) {
    // The thread is noted after this wait, so it is the one that resumed the task, not the one
    // that started it.
    int v = co_await std::move(inner);
    *ranOn = std::this_thread::get_id();
    co_return v + 1;
}

TEST_F(TaskTest, CompletionResumesItsTaskOnlyAtTheDrainOnTheMainThread) {
    struct Case {
        const char* name;
        bool fromWorker;
    };
    for (Case c : {Case{"set by a worker thread", true}, Case{"set on the main thread", false}}) {
        SCOPED_TRACE(c.name);
        Completion<int> done;
        std::thread::id ranOn;
        Task<int> task = AddOne(done.GetTask(), &ranOn);
        EXPECT_FALSE(task.IsDone());
        if (c.fromWorker) {
            std::thread worker([done] { EXPECT_TRUE(done.Set(41)); });
            worker.join();
        } else {
            EXPECT_TRUE(done.Set(41));
        }
        EXPECT_FALSE(done.Set(7)) << "the first result wins";
        // Even a result set on the main thread does not resume the task inside Set; the resume
        // waits in the queue like one from a worker.
        EXPECT_FALSE(task.IsDone());
        // The refused second Set must not queue another resume, so one entry is pending and 41 + 1
        // gives 42.
        EXPECT_EQ(MainThread::Instance().Pending(), 1u);
        EXPECT_EQ(Drain(), 1u);
        ASSERT_TRUE(task.IsDone());
        EXPECT_EQ(task.Result(), 42);
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    }
}

TEST_F(TaskTest, AlreadySetCompletionFinishesAtOnce) {
    Completion<int> done;
    done.Set(9);
    std::thread::id ranOn;
    Task<int> task = AddOne(done.GetTask(), &ranOn);
    // With the result already there the await does not suspend: 9 + 1 is returned within the call
    // and nothing is queued.
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(*task.TryResult(), 10);
    EXPECT_EQ(MainThread::Instance().Pending(), 0u);
}

TEST_F(TaskTest, EveryTaskOfOneCompletionGetsTheResult) {
    Completion<std::string> done;
    Task<std::string> a = done.GetTask();
    Task<std::string> b = done.GetTask();
    // The worker holds a copy of the completion. Copies share one state, so both tasks taken from
    // the original get the answer.
    std::thread([done] { done.Set("answer"); }).join();
    Drain();
    ASSERT_TRUE(a.IsDone() && b.IsDone());
    EXPECT_EQ(a.Result(), "answer");
    EXPECT_EQ(b.Result(), "answer");
}

Task<int*> Middle(Completion<int*> source, std::vector<std::string>* steps) {
    steps->push_back("middle waits");
    int* p = co_await source.GetTask();
    steps->push_back("middle resumed");
    co_return p;
}

Task<void> Leaf(std::vector<std::string>* steps) {
    steps->push_back("leaf");
    co_return;
}

Task<bool> Outer(Completion<int*> source, std::vector<std::string>* steps) {
    co_await Leaf(steps);  // finishes synchronously
    Task<int*> middle = Middle(std::move(source), steps);
    // Moving the task into the await would leave nothing to ask afterwards; awaited by name, it
    // keeps its result for the TryResult below.
    int* first = co_await middle;  // awaited in place: the result is copied
    steps->push_back("outer resumed");
    co_return first != nullptr&&* middle.TryResult() == first;
}

TEST_F(TaskTest, NestedTasksResumeInnermostFirst) {
    std::vector<std::string> steps;
    int value = 5;
    Completion<int*> source;
    Task<bool> outer = Outer(source, &steps);
    // Both coroutines have already run up to the wait on the source, before any drain.
    EXPECT_EQ(steps, (std::vector<std::string>{"leaf", "middle waits"}));
    std::thread([source, &value] { source.Set(&value); }).join();
    EXPECT_FALSE(outer.IsDone());
    // One drain is enough for both levels: the end of the inner task lets the outer one go on.
    Drain();
    EXPECT_EQ(steps, (std::vector<std::string>{"leaf", "middle waits", "middle resumed",
                                               "outer resumed"}));
    ASSERT_TRUE(outer.IsDone());
    EXPECT_TRUE(outer.Result());
}

Task<int> Thrower(Task<void> gate) {
    co_await std::move(gate);
    throw std::runtime_error("boom");
}

Task<bool> Catcher(Task<int> inner, bool* skipped) {
    int v = co_await std::move(inner);
    *skipped = false;  // never reached: the exception ends this task too
    co_return v > 0;
}

TEST_F(TaskTest, ExceptionEndsTheWholeChainAndIsLoggedOnce) {
    Completion<> gate;
    bool skipped = true;
    // The exception starts in the inner task once the gate opens and is thrown again at the outer
    // task's await, which ends that task as well.
    Task<bool> top = Catcher(Thrower(gate.GetTask()), &skipped);
    gate.Set();
    Drain();
    EXPECT_TRUE(top.IsFaulted());
    // A faulted task is done but has no result, so TryResult gives null.
    EXPECT_EQ(top.TryResult(), nullptr);
    EXPECT_TRUE(skipped);
    // One line for the whole chain, not one for each task the exception passes through.
    EXPECT_EQ(ErrorLines("Unhandled exception in task: boom"), 1);
}

Task<void> SetFlag(Task<bool> wait, bool* flag, int* seen) {
    *seen = co_await std::move(wait) ? 1 : 0;
    *flag = true;
}

TEST_F(TaskTest, DetachedTaskRunsToTheEndAndFreesItself) {
    Completion<bool> done;
    bool flag = false;
    int seen = -1;
    // No task object is left after Detach, so the flags passed by pointer must outlive the
    // coroutine's frame.
    SetFlag(done.GetTask(), &flag, &seen).Detach();
    EXPECT_EQ(DetachedTaskCount(), 1u);
    std::thread([done] { done.Set(true); }).join();
    Drain();
    EXPECT_TRUE(flag);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(DetachedTaskCount(), 0u);

    // One that finished synchronously is freed at once.
    Completion<bool> ready;
    ready.Set(false);
    SetFlag(ready.GetTask(), &flag, &seen).Detach();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(DetachedTaskCount(), 0u);
}

TEST_F(TaskTest, DestroyingAnUnfinishedTaskMeansItNeverResumes) {
    struct Case {
        const char* name;
        bool setBeforeDestroy;  // the resume is already queued when the task goes
    };
    for (Case c : {Case{"destroyed before the result", false},
                   Case{"destroyed with its resume queued", true}}) {
        SCOPED_TRACE(c.name);
        Completion<bool> done;
        bool flag = false;
        int seen = -1;
        {
            Task<void> task = SetFlag(done.GetTask(), &flag, &seen);
            // Here the resume is in the queue when the block ends and destroys the task, so the
            // drain must not run it on a freed frame.
            if (c.setBeforeDestroy) {
                std::thread([done] { done.Set(true); }).join();
            }
        }
        // In the first case this is the first result and finds nobody waiting; in the second the
        // completion already has one and ignores this.
        std::thread([done] { done.Set(true); }).join();
        Drain();
        EXPECT_FALSE(flag);
        EXPECT_EQ(seen, -1);
    }
}

// Awaits a task it does not own, so that task can be destroyed while this one is suspended on it.
Task<int> AwaitByReference(Task<int>* inner) {
    co_return co_await *inner;
}

TEST_F(TaskTest, AwaitedTaskDestroyedFirstLeavesItsAwaiterSuspended) {
    Completion<int> done;
    // Held on the heap so that it can be destroyed before the task that awaits it.
    auto inner = std::make_unique<Task<int>>(done.GetTask());
    Task<int> outer = AwaitByReference(inner.get());
    inner.reset();
    done.Set(3);
    Drain();
    // The result has no path left to the outer task, which stays unfinished and is not resumed
    // with a made-up value.
    EXPECT_FALSE(outer.IsDone());
}  // outer's frame then goes without touching the freed one

// Marks when the coroutine frame holding it is destroyed.
struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

Task<bool> GuardedWait(Task<bool> wait, bool* destroyed, bool* finished) {
    // Lives in the coroutine frame, so its destructor runs both when the coroutine returns and
    // when the frame is destroyed in mid-wait.
    FrameGuard guard{destroyed};
    bool ok = co_await std::move(wait);
    *finished = true;
    co_return ok;
}

TEST_F(TaskTest, AbandonedCompletionYieldsDefaultAndShutdownEndsDetachedTasks) {
    bool destroyed = false;
    bool finished = false;
    Task<bool> task;
    {
        Completion<bool> done;
        Completion<bool> copy = done;
        task = GuardedWait(copy.GetTask(), &destroyed, &finished);
    }  // every copy gone without a result
    Drain();
    ASSERT_TRUE(task.IsDone());
    // The dropped completion gives false, the default for bool. The coroutine goes on past its
    // await as usual, which is why finished is true.
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(finished);

    // A detached task that would wait forever ends at shutdown, its frame freed.
    Completion<bool> never;
    // Both were set by the first coroutine and are cleared to report on the second one alone.
    destroyed = finished = false;
    GuardedWait(never.GetTask(), &destroyed, &finished).Detach();
    EXPECT_EQ(DetachedTaskCount(), 1u);
    DestroyDetachedTasks();
    EXPECT_EQ(DetachedTaskCount(), 0u);
    // Destroyed without finished means the frame was freed at its await and the code after it did
    // not run.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(finished);
    never.Set(true);
    Drain();
    EXPECT_FALSE(finished);
}

}  // namespace
