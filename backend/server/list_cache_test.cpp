#include "backend/server/list_cache.hpp"

#include <gtest/gtest.h>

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
    cache.Invalidate();
    EXPECT_EQ(*cache.Get("rank", render), "answer 3");
    EXPECT_EQ(*cache.Get("new", render), "answer 4");
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(*cache.Get("rank", render), "answer 5");

    ListCache none(0ms);
    EXPECT_EQ(*none.Get("rank", render), "answer 6");
    EXPECT_EQ(*none.Get("rank", render), "answer 7");
}

TEST(ListCacheTest, CallersAskingTogetherWaitForOneRender) {
    ListCache cache(10s);
    std::atomic<int> renders{0};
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

TEST(ListCacheTest, AWriteDuringARenderMakesTheNextCallerRenderAgain) {
    ListCache cache(10s);
    int renders = 0;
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
    for (int day = 0; day < 1000; ++day) cache.Get("rank today=" + std::to_string(day), render);
    EXPECT_EQ(renders, 1000);
    // Still a cache: the newest key is kept.
    EXPECT_EQ(*cache.Get("rank today=999", render), "1000");
}

}  // namespace
}  // namespace backend::server
