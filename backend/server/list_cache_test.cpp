/*
 * Drives ListCache with render functions that mostly count their own calls, so the text returned
 * or the final count tells whether an answer was kept or rendered again. Short maximum ages with
 * sleeps make answers too old, and threads bring callers together on one key.
 */
#include "backend/server/list_cache.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace backend::server {
namespace {

using namespace std::chrono_literals;

TEST(ListCacheTest, AnAnswerIsRenderedAgainOnlyAfterAWriteOrOnceItIsTooOld) {
    ListCache cache(200ms);
    int renders = 0;
    auto render = [&] { return "answer " + std::to_string(++renders); };
    EXPECT_EQ(*cache.Get("rank", render), "answer 1");
    EXPECT_EQ(*cache.Get("rank", render), "answer 1");
    EXPECT_EQ(*cache.Get("new", render), "answer 2");
    // One generation serves all keys, so both answers are stale after this: rank renders as 3 and
    // new as 4.
    cache.Invalidate();
    EXPECT_EQ(*cache.Get("rank", render), "answer 3");
    EXPECT_EQ(*cache.Get("new", render), "answer 4");
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(*cache.Get("rank", render), "answer 5");

    // The counter runs on from 5, and two calls in a row each render.
    ListCache none(0ms);
    EXPECT_EQ(*none.Get("rank", render), "answer 6");
    EXPECT_EQ(*none.Get("rank", render), "answer 7");
}

TEST(ListCacheTest, CallersAskingTogetherWaitForOneRender) {
    ListCache cache(10s);
    std::atomic<int> renders{0};
    // The sleep keeps the first render going while other threads arrive. A thread that comes after
    // it finds an answer far younger than 10 s, so the count is 1 either way.
    auto slow = [&] {
        ++renders;
        std::this_thread::sleep_for(50ms);
        return std::string("ranking");
    };
    std::vector<std::thread> callers;
    std::atomic<int> right{0};
    for (int i = 0; i < 16; ++i)
        callers.emplace_back([&] { right += *cache.Get("rank", slow) == "ranking" ? 1 : 0; });
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(renders.load(), 1);
    EXPECT_EQ(right.load(), 16);
}

TEST(ListCacheTest, AnAnswerThatIsOnlyTooOldIsStillGivenWhileOneCallerRenewsIt) {
    ListCache cache(50ms);
    std::atomic<int> renders{0};
    cache.Get("rank", [&] { return std::to_string(++renders); });
    std::this_thread::sleep_for(60ms);
    // These flags hold the renewer inside its render: the main thread goes on once renewing is
    // set, and the render ends only after release is set.
    std::atomic<bool> renewing{false}, release{false};
    std::thread renewer([&] {
        cache.Get("rank", [&] {
            renewing = true;
            while (!release) std::this_thread::sleep_for(1ms);
            return std::to_string(++renders);
        });
    });
    while (!renewing) std::this_thread::sleep_for(1ms);
    // Not held up by the renewal, and given the answer it replaces.
    EXPECT_EQ(*cache.Get("rank", [&] { return std::string("unwanted"); }), "1");
    release = true;
    renewer.join();
    EXPECT_EQ(*cache.Get("rank", [&] { return std::string("unwanted"); }), "2");

    // After a write nobody is given the old answer: they wait for the new one.
    cache.Invalidate();
    EXPECT_EQ(*cache.Get("rank", [&] { return std::to_string(++renders); }), "3");
}

TEST(ListCacheTest, ARenderThatFailsLeavesTheNextCallerToTryAgain) {
    ListCache cache(10ms);
    cache.Get("rank", [] { return std::string("first"); });
    std::this_thread::sleep_for(20ms);
    // The answer is too old by now, so this call marks the entry as renewing before its render
    // throws. Were the mark left set, the next Get would be handed "first" instead of rendering.
    EXPECT_THROW(cache.Get("rank", []() -> std::string { throw std::runtime_error("database gone"); }),
                 std::runtime_error);
    EXPECT_EQ(*cache.Get("rank", [] { return std::string("second"); }), "second");
}

TEST(ListCacheTest, AWriteDuringARenderMakesTheNextCallerRenderAgain) {
    ListCache cache(10s);
    int renders = 0;
    // The write lands inside the render: the generation goes from 1 to 2 while the answer is
    // stamped 1, so the next Get finds a mismatch.
    cache.Get("rank", [&] {
        ++renders;
        cache.Invalidate();
        return std::string("before the write");
    });
    EXPECT_EQ(*cache.Get("rank", [&] { return std::to_string(++renders); }), "2");
}

TEST(ListCacheTest, KeysFromRequestsCannotGrowItWithoutEnd) {
    ListCache cache(10s, 4);
    int renders = 0;
    auto render = [&] { return std::to_string(++renders); };
    // Every key is new, so each call renders. Days 0 to 3 fill the four places, day 4 empties the
    // table and starts again, and the last clearing, at day 996, leaves 996 to 999 in it.
    for (int day = 0; day < 1000; ++day) cache.Get("rank today=" + std::to_string(day), render);
    EXPECT_EQ(renders, 1000);
    // Still a cache: the newest key is kept.
    EXPECT_EQ(*cache.Get("rank today=999", render), "1000");
}

}  // namespace
}  // namespace backend::server
