// kerfwell_load: our load generator and fault driver for kerfwell-server. Every connection is an
// HTTP/1.1 keep-alive client on a thread of its own.
//
//   kerfwell_load get --url URL --path PATH [--connections 32] [--seconds 10] [--rate N]
//       GETs PATH as fast as the server answers, or at N requests a second in all; prints
//       requests/s and the latency percentiles. At a rate each request's time counts from when it
//       was due, so a server that falls behind shows it rather than slowing the load down.
//   kerfwell_load plays --url URL [--url URL2 …] --stage ID[,ID…] [--clients 50] [--plays 200]
//                       [--seconds 0]
//       Signs up one player per client and records plays of the stages in turn (every third a clear),
//       spreading the clients over the URLs. With --seconds it records for that long instead of a
//       fixed number. Prints one JSON line: plays and clears acknowledged, failures, rate, percentiles.
//   kerfwell_load seed --db URL --stages 100000 [--released 0.8]
//       Writes released and draft stages straight into a store, for the benches.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "backend/store/store.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Args {
    std::string mode;
    std::vector<std::string> urls;
    std::string path = "/health";
    std::string stage;
    std::string db;
    int connections = 32;
    int clients = 50;
    int plays = 200;
    // Zero means not given: Get then runs for 10 seconds, while Plays counts plays per client
    // instead of watching the clock.
    double seconds = 0;
    double rate = 0;
    int stages = 100000;
    double released = 0.8;
};

// Flags come as name and value pairs after the mode, and an unknown name fails the parse. Numbers
// go through atoi and atof, so text that is not a number becomes 0 without an error.
bool Parse(int argc, char** argv, Args& a) {
    if (argc < 2) return false;
    a.mode = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--url")
            a.urls.push_back(v);
        else if (k == "--path")
            a.path = v;
        else if (k == "--stage")
            a.stage = v;
        else if (k == "--db")
            a.db = v;
        else if (k == "--connections")
            a.connections = std::atoi(v.c_str());
        else if (k == "--clients")
            a.clients = std::atoi(v.c_str());
        else if (k == "--plays")
            a.plays = std::atoi(v.c_str());
        else if (k == "--seconds")
            a.seconds = std::atof(v.c_str());
        else if (k == "--rate")
            a.rate = std::atof(v.c_str());
        else if (k == "--stages")
            a.stages = std::atoi(v.c_str());
        else if (k == "--released")
            a.released = std::atof(v.c_str());
        else
            return false;
    }
    // With the program name and the mode in front, complete pairs make argc even: "get --url U"
    // gives 4. A last flag without a value makes it odd; the loop above stops short of that flag,
    // so it is rejected here.
    return (argc % 2) == 0;
}

// Latencies in microseconds, merged from every thread.
struct Latencies {
    std::mutex mutex;
    std::vector<double> all;
    // Threads collect into a vector of their own and call this once, after their request loop, so
    // waiting for the lock does not disturb the timing.
    void Add(std::vector<double>& mine) {
        std::lock_guard lock(mutex);
        all.insert(all.end(), mine.begin(), mine.end());
    }
    // Sorts the shared vector in place without taking the mutex, so call it after the threads are
    // joined. p is a fraction: with 200 samples, 0.50 picks index 100. The min keeps p = 1 on the
    // last sample, no samples give 0, and the division turns microseconds into milliseconds.
    double Percentile(double p) {
        if (all.empty()) return 0;
        std::sort(all.begin(), all.end());
        const size_t i = std::min(all.size() - 1, static_cast<size_t>(p * static_cast<double>(all.size())));
        return all[i] / 1000.0;
    }
};

// The connection itself opens with the first request, so that request's latency includes the time
// to connect.
std::unique_ptr<httplib::Client> Connect(const std::string& url) {
    auto client = std::make_unique<httplib::Client>(url);
    client->set_keep_alive(true);
    // Otherwise Nagle's algorithm may hold back small writes and add its own delay to the measured
    // latencies.
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(5);
    // In seconds. A server that accepts but stays silent this long gives an empty result, which
    // the callers count as a failure.
    client->set_read_timeout(30);
    return client;
}

int Get(const Args& a) {
    std::atomic<bool> go{false}, stop{false};
    std::atomic<long> ok{0}, failed{0};
    Latencies latencies;
    std::vector<std::thread> threads;
    for (int c = 0; c < a.connections; ++c) {
        // c is captured by value because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined before Get returns.
        threads.emplace_back([&, c] {
            auto client = Connect(a.urls[c % a.urls.size()]);
            std::vector<double> mine;
            // Room up front, so that the vector does not reallocate between requests for the first
            // 200000 samples.
            mine.reserve(200000);
            while (!go) std::this_thread::yield();
            // Paced connections start spread over one interval, so their requests do not come in bursts.
            const auto interval = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(a.rate > 0 ? a.connections / a.rate : 0));
            // 32 connections at 64 requests a second have an interval of 0.5 s, so connection c
            // starts about c * 15.6 ms in and then sends two a second. Multiplying before dividing
            // loses less, as the interval is a whole number of clock ticks.
            Clock::time_point due = Clock::now() + interval * c / a.connections;
            while (!stop) {
                if (a.rate > 0) {
                    std::this_thread::sleep_until(due);
                    // stop may have been set during the sleep; without this check one more request
                    // would go out after the measured time.
                    if (stop) break;
                }
                const auto start = a.rate > 0 ? due : Clock::now();
                // The schedule moves on by itself, not from the reply. With a 500 ms interval and
                // a reply that took 800 ms, the next request goes out at once, 300 ms late, and
                // its latency includes those 300 ms.
                due += interval;
                auto res = client->Get(a.path);
                const auto end = Clock::now();
                if (res && res->status == 200) {
                    ++ok;
                    mine.push_back(std::chrono::duration<double, std::micro>(end - start).count());
                } else {
                    // A failure adds no latency sample, so the percentiles describe the 200
                    // replies alone.
                    ++failed;
                }
            }
            latencies.Add(mine);
        });
    }
    const auto start = Clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(a.seconds > 0 ? a.seconds : 10));
    stop = true;
    for (auto& t : threads) t.join();
    // Taken after the joins, so requests still in flight at the stop count in both the total and
    // the time.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "{\"mode\": \"get\", \"connections\": %d, \"seconds\": %.2f, \"requests\": %ld, \"failed\": %ld, "
        "\"requests_per_s\": %.0f, \"p50_ms\": %.3f, \"p90_ms\": %.3f, \"p99_ms\": %.3f}\n",
        a.connections, elapsed, ok.load(), failed.load(), static_cast<double>(ok.load()) / elapsed,
        latencies.Percentile(0.50), latencies.Percentile(0.90), latencies.Percentile(0.99));
    return failed == 0 ? 0 : 1;
}

int Plays(const Args& a) {
    if (a.stage.empty()) return 2;
    const int clients = a.clients;
    std::atomic<long> acked{0}, ackedClears{0}, failed{0}, signupFailed{0};
    std::atomic<bool> go{false};
    Latencies latencies;
    // Sized before the threads start, and each thread writes its own element, so no lock is
    // needed.
    std::vector<std::string> tokens(clients);
    // Sign-ups first, in parallel: they cost a password hash each.
    {
        std::vector<std::thread> threads;
        // Makes it unlikely that user names clash with those an earlier run left in the same
        // store.
        const std::string tag = std::to_string(std::random_device{}() % 1000000);
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                auto client = Connect(a.urls[c % a.urls.size()]);
                const nlohmann::json body = {{"userName", "load" + tag + "_" + std::to_string(c)},
                                             {"password", "password" + std::to_string(c)}};
                auto res = client->Post("/v1/users", body.dump(), "application/json");
                if (res && res->status == 201) {
                    tokens[c] = nlohmann::json::parse(res->body)["sessionToken"];
                } else {
                    ++signupFailed;
                    const std::string why = res ? "status " + std::to_string(res->status) + " " + res->body
                                                : httplib::to_string(res.error());
                    std::fprintf(stderr, "kerfwell_load: sign-up %d: %s\n", c, why.c_str());
                }
            });
        }
        for (auto& t : threads) t.join();
    }
    // Plays are sent with the tokens, so the run ends here unless all clients have one.
    if (signupFailed > 0) {
        std::fprintf(stderr, "kerfwell_load: %ld sign-ups failed\n", signupFailed.load());
        return 1;
    }
    // Without --seconds the loop below counts plays and does not read the deadline. The
    // placeholder of 1e9 seconds is 1e18 ns, which still fits a signed 64-bit tick count.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(a.seconds > 0 ? a.seconds : 1e9));
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            auto client = Connect(a.urls[c % a.urls.size()]);
            const httplib::Headers auth = {{"Authorization", "Bearer " + tokens[c]}};
            std::vector<std::string> paths;
            // Splits the ID list at commas. For "A,B", start goes 0, 2, 4: the missing last comma
            // is taken to be at the end of the text, and stepping past it ends the loop. The list
            // is not empty here, so paths has at least one entry for the modulo below.
            for (size_t start = 0; start <= a.stage.size();) {
                size_t comma = a.stage.find(',', start);
                if (comma == std::string::npos) comma = a.stage.size();
                paths.push_back("/v1/stages/" + a.stage.substr(start, comma - start) + "/plays");
                start = comma + 1;
            }
            std::vector<double> mine;
            while (!go) std::this_thread::yield();
            for (int n = 0; a.seconds > 0 ? Clock::now() < deadline : n < a.plays; ++n) {
                // Shifted by the client number, so that clients in step do not clear together:
                // client 0 clears at n = 0, 3, 6 and client 1 at n = 2, 5, 8.
                const bool completed = (n + c) % 3 == 0;
                const std::string body = completed ? R"({"completed": true})" : R"({"completed": false})";
                const auto t0 = Clock::now();
                // With three stages, clients 0, 1 and 2 begin at stages 0, 1 and 2, then move on
                // by one stage per play.
                const std::string& path = paths[static_cast<size_t>(n + c * 7) % paths.size()];
                auto res = client->Post(path, auth, body, "application/json");
                if (res && res->status == 200) {
                    mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                    ++acked;
                    if (completed) ++ackedClears;
                } else {
                    // The first few failures say why, so a failed run can be read.
                    if (++failed <= 5) {
                        // failed is shared by the clients, so five messages appear in a whole run,
                        // not five per client.
                        const std::string why =
                            res ? "status " + std::to_string(res->status) + " " + res->body
                                : httplib::to_string(res.error());
                        std::fprintf(stderr, "kerfwell_load: play of client %d: %s\n", c, why.c_str());
                    }
                    // A refused connection (a killed server) is retried after a pause, as a player would.
                    if (!res) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    // The failed play is not sent again: n moves on, so with a fixed number of
                    // plays it uses up one of them. An HTTP error status has a result and keeps
                    // its connection.
                    if (!res) client = Connect(a.urls[c % a.urls.size()]);
                }
            }
            latencies.Add(mine);
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "{\"mode\": \"plays\", \"clients\": %d, \"acked\": %ld, \"acked_clears\": %ld, \"failed\": %ld, "
        "\"seconds\": %.2f, \"plays_per_s\": %.0f, \"p50_ms\": %.3f, \"p90_ms\": %.3f, \"p99_ms\": %.3f}\n",
        clients, acked.load(), ackedClears.load(), failed.load(), elapsed,
        static_cast<double>(acked.load()) / elapsed, latencies.Percentile(0.50), latencies.Percentile(0.90),
        latencies.Percentile(0.99));
    // Failed plays do not change the exit code, unlike failed requests in Get; a caller has to
    // read "failed" in the JSON.
    return 0;
}

// A plausible small stage: two balls, a pivot and a few shapes.
std::string SeedLayout(std::mt19937& random) {
    nlohmann::json layout = nlohmann::json::array();
    layout.push_back({-1, 0.2, 7.2, 0, 10, 0, 1, 1, 4, 4});
    layout.push_back({-2, -1.75, -12.4, 0, 11, 0, 1, 1, 4, 4});
    layout.push_back({0, -10.8, 18, 0, 6, 0, 1, 1, 1, 1});
    for (int i = 0; i < 5; ++i)
        layout.push_back({30 + static_cast<int>(random() % 10), static_cast<double>(random() % 30) - 15.0,
                          static_cast<double>(random() % 30) - 15.0, 0, i, 0, 1, 1, 4, 1.5});
    return layout.dump();
}

int Seed(const Args& a) {
    auto store = backend::store::Store::Open(a.db, 2);
    // The fixed seed and plain modulo draws repeat the same layouts and counts on each run with
    // the same arguments. Adding or reordering a draw changes the stages after it.
    std::mt19937 random(7);
    const std::optional<backend::store::User> author =
        store->CreateUser("seed_" + std::to_string(std::random_device{}() % 1000000), "x", 1);
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    std::vector<backend::store::Stage> batch;
    const auto start = Clock::now();
    for (int i = 0; i < a.stages; ++i) {
        backend::store::Stage s;
        s.objectId = backend::store::NewObjectId();
        s.userObjectId = author->objectId;
        s.shareName = "Seeder" + std::to_string(i % 500);
        s.title = "Seeded stage " + std::to_string(i);
        // The draw is 0 to 999, so 0.8 releases the 800 values below 800, 0 releases none and 1
        // releases all.
        s.isReleased = static_cast<double>(random() % 1000) < a.released * 1000.0;
        s.layout = SeedLayout(random);
        s.possibleCut = 1 + static_cast<int64_t>(random() % 5);
        if (s.isReleased) {
            s.countPlayed = random() % 5000;
            // The + 1 lets completions reach the play count but not pass it. A stage with no plays
            // has no completions.
            s.countCompleted = s.countPlayed ? random() % (s.countPlayed + 1) : 0;
            s.countFavorite = random() % 300;
            s.players = s.countPlayed / 2;
            // Keeps the counts consistent: 7 plays with 5 completions give 3 players and 2
            // clearers.
            s.clearers = std::min(s.players, s.countCompleted / 2);
            // Guards against dividing zero by zero. The value is a fraction, such as 0.25 for 1 of
            // 4, divided in float and then widened, so it carries float rounding.
            if (s.countPlayed)
                s.percentCompleted = static_cast<double>(static_cast<float>(s.countCompleted) /
                                                         static_cast<float>(s.countPlayed));
            s.dayUploaded = 3000 + static_cast<int64_t>(random() % 700);
            s.solution = R"([{"press":50,"release":65,"from":[-11,15.5],"to":[-8,20.5]}])";
        }
        // Stages are one second apart, oldest first: of 100000, the first is dated 100000 seconds
        // back and the last one second back.
        s.createMs = s.updateMs = now - (a.stages - i) * 1000;
        batch.push_back(std::move(s));
        // The second condition writes the last, partly filled batch: 4500 stages go in as 2000,
        // 2000 and 500.
        if (batch.size() == 2000 || i + 1 == a.stages) {
            store->SeedStagesForTests(batch);
            batch.clear();
        }
    }
    std::printf("{\"mode\": \"seed\", \"stages\": %d, \"seconds\": %.1f}\n", a.stages,
                std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    // seed writes to a store and needs no URL. The other modes pick one with c % urls.size(),
    // which would divide by zero on an empty list.
    if (!Parse(argc, argv, a) || (a.mode != "seed" && a.urls.empty())) {
        std::fprintf(stderr,
                     "usage: kerfwell_load get --url URL --path PATH [--connections N] [--seconds S]\n"
                     "       kerfwell_load plays --url URL [--url URL…] --stage ID [--clients N] [--plays N] "
                     "[--seconds S]\n"
                     "       kerfwell_load seed --db URL [--stages N] [--released FRACTION]\n");
        return 2;
    }
    try {
        if (a.mode == "get") return Get(a);
        if (a.mode == "plays") return Plays(a);
        if (a.mode == "seed") return Seed(a);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kerfwell_load: %s\n", e.what());
        return 1;
    }
    // An unknown mode given with a URL passes the check above and ends here, with the same exit
    // code as wrong usage.
    return 2;
}
