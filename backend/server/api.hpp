#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>

#include "backend/server/list_cache.hpp"
#include "backend/server/rate_limiter.hpp"
#include "backend/server/server.hpp"
#include "backend/server/verifier_pool.hpp"
#include "backend/store/store.hpp"

namespace backend::server {

// The endpoints of the HTTP API on one store. Every handler checks its input once, here at the
// edge, and answers with the status the README names.
class Api {
public:
    Api(const ServerOptions& options, store::Store& store);

    // Binds every route to the HTTP server.
    void Route(httplib::Server& http);

private:
    struct Call;

    void SignUp(Call& call);
    void LogIn(Call& call);
    void LogOut(Call& call);
    void GetMe(Call& call);
    void PutMe(Call& call);
    void SaveNew(Call& call);
    void Overwrite(Call& call, const std::string& id);
    void Release(Call& call);
    void RecordPlay(Call& call, const std::string& id);
    void GetStage(Call& call, const std::string& id);
    void GetSolution(Call& call, const std::string& id);
    void Report(Call& call, const std::string& id);
    void Query(Call& call);
    void Health(Call& call);

    bool RateLimited(Call& call, RateLimiter& limiter, const std::string& key);
    void NewSession(const std::string& token, const std::string& userId);
    int64_t Today() const;

    const ServerOptions& options_;
    store::Store& store_;
    std::unique_ptr<VerifierPool> verifiers_;
    RateLimiter byAddress_;
    RateLimiter byName_;
    ListCache lists_;
    std::atomic<int64_t> sessionsMade_{0};
};

}  // namespace backend::server
