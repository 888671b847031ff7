/*
 * Answers the game's HTTP requests as JSON: accounts and sessions, saving and releasing stages,
 * plays, reports and stage lists. Route binds each method and path to a handler and gives the
 * request its own Call, whose checks write the error answer themselves and return false, so that
 * the handler merely returns. Handlers check their input before they write to the Store, and turn
 * the outcome it reports into a status. A release is also replayed by the VerifierPool before it
 * is written. Lists that do not depend on the caller go through lists_, which releases and
 * recorded plays invalidate.
 */
#include "backend/server/api.hpp"

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <set>

#include "backend/server/credentials.hpp"
#include "backend/server/records.hpp"
#include "backend/server/validation.hpp"

namespace backend::server {
namespace {

using nlohmann::json;

constexpr size_t kTitleLength = 40;
constexpr size_t kNameLength = 24;
// CredentialsProblem checks this before the password reaches HashPassword or VerifyPassword, so it
// bounds the input they are given. It counts bytes, so a password with non-ASCII letters reaches
// it with fewer characters.
constexpr size_t kPasswordBytes = 128;
constexpr size_t kMaxFavoriteIds = 500;
// Used by a new save without "possibleCut", and by a release when neither the request nor the
// draft has one.
constexpr int64_t kDefaultPossibleCut = 10;
constexpr int64_t kListLimit = 80;
// A clear rate says something once this many different players have tried the stage; before
// that the browser shows the stage as new and the band search leaves it out.
constexpr int64_t kRatedPlayers = 5;

// Report's 400 message spells these words out again, so a change here has to be made there too.
const std::set<std::string>& ReportReasons() {
    static const std::set<std::string> reasons = {"offensive", "broken", "spam", "stolen", "other"};
    return reasons;
}

// The ranking windows in days and the clear-rate band limits, as the game keeps them.
constexpr std::array<int64_t, 3> kDaysRankType = {1, 7, 30};
// Entry b is the lower limit of band b, and entry b - 1 its upper limit. Band 2 therefore runs
// from 0.3 to 0.5, and band 5 from 0.0 to 0.01. Query accepts bands 0 to 5, so its range must
// follow the size of this array.
constexpr std::array<float, 6> kLevelPercent = {0.7f, 0.5f, 0.3f, 0.1f, 0.01f, 0.0f};

// Fields the server alone writes; a request that sends one is refused rather than half-obeyed.
const std::set<std::string>& ServerFields() {
    // This set only picks the wording in OnlyFields. A field missing from it is still refused, but
    // as unknown.
    static const std::set<std::string> fields = {
        "objectId",     "createDate",   "updateDate",      "userObjectID",   "shareName",
        "isReleased",   "count_Played", "count_Completed", "count_Fovorite", "percent_Completed",
        "day_Uploaded", "players",      "clearers",        "hidden",         "hiddenReason"};
    return fields;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The date a record is written with: never the same twice in this process, so records made in one
// burst keep their order in the lists that sort by date. (Only the authors' writes use it, so it
// cannot run ahead of the clock by more than a burst of saves.)
int64_t RecordMs() {
    // Shared by all request threads. When another thread gets in first, the failed exchange loads
    // its value into previous and the loop computes next again. With last at 1000 and the clock at
    // 1000, two racing calls get 1001 and 1002. If the clock steps back, the dates go on from last
    // + 1.
    static std::atomic<int64_t> last{0};
    const int64_t now = NowMs();
    int64_t previous = last.load();
    int64_t next = 0;
    do {
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

// Accepts exactly 64 lower-case hexadecimal digits. Authenticate relies on this to turn down
// anything else, the empty string included, without a store lookup.
bool IsHexToken(const std::string& token) {
    if (token.size() != 64) return false;
    for (const char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The ID of a record as a path or query carries it: our IDs are short and plain.
bool PlausibleId(const std::string& id) {
    // The limit of 64 is in bytes. This checks only the form of an ID; whether such a stage exists
    // is for the store to say.
    return !id.empty() && id.size() <= 64 && Utf8Length(id).has_value();
}

// A draft is its author's alone; so is a stage a moderator hid.
bool VisibleTo(const store::Stage& stage, const std::string& user) {
    // An anonymous caller has an empty user, which must not count as a match with a stage's
    // author; hence the test before the comparison. Callers answer 404 when this is false, so a
    // draft or hidden stage looks to others like one that does not exist.
    return (stage.isReleased && !stage.hidden) || (!user.empty() && stage.userObjectId == user);
}

}  // namespace

// The state of one request, built in Route and gone when the handler returns. It holds references
// to the request and response, so it must not be kept longer. Route fills it by position, so the
// order of the first six members matters. The bool checks below share one contract: false means
// that the error answer is already written and the handler must return without answering again.
struct Api::Call {
    const httplib::Request& req;
    httplib::Response& res;
    const ServerOptions& options;
    store::Store& store;
    json body;
    std::string user;

    void Answer(int status, std::string text) {
        res.status = status;
        res.set_content(std::move(text), "application/json");
    }

    void Fail(int status, const std::string& message) {
        // A message can quote a parameter name from the request that is not valid UTF-8. A plain
        // dump would throw on it, whereas the replace handler substitutes the bad bytes and the
        // error still goes out.
        Answer(status, json{{"error", message}, {"code", status}}.dump(-1, ' ', false,
                                                                       json::error_handler_t::replace));
        if (!options.log) return;
        std::string line = req.method + " " + req.path + " " + std::to_string(status) + ": " + message +
                           " (from " + req.remote_addr + ")";
        // A path or a message quoting a request could carry a line break into the log.
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        options.log(line);
    }

    // Parses the body into `body`; an empty body reads as {} when allowEmpty.
    bool ReadBody(bool allowEmpty = false) {
        if (req.body.empty() && allowEmpty) {
            body = json::object();
            return true;
        }
        // ParseBody returns a description of the problem, empty on success, as the other problem
        // functions here do.
        if (std::string problem = ParseBody(req.body, body); !problem.empty()) {
            Fail(400, problem);
            return false;
        }
        return true;
    }

    // Every field of the body is one of allowed; server-written and unknown fields are refused.
    bool OnlyFields(std::initializer_list<const char*> allowed) {
        // Stops at the first field that is not allowed, so the answer names one field even if
        // several are wrong. With an empty list, as in LogOut, a single field is enough for a 400.
        for (const auto& [key, value] : body.items()) {
            bool ok = false;
            for (const char* name : allowed) ok = ok || key == name;
            if (ok) continue;
            Fail(400, ServerFields().count(key) ? "field \"" + key + "\" is set by the server"
                                                : "unknown field \"" + key + "\"");
            return false;
        }
        return true;
    }

    // The session's user; without a valid session the call is answered with 401.
    bool Authenticate() {
        const std::string header = req.get_header_value("Authorization");
        static constexpr std::string_view kBearer = "Bearer ";
        if (header.empty()) {
            Fail(401, "this needs a session: log in first");
            return false;
        }
        // rfind with position 0 only tests whether the header starts with "Bearer ", case
        // included. Another scheme leaves the token empty, which IsHexToken refuses.
        const std::string token = header.rfind(kBearer, 0) == 0 ? header.substr(kBearer.size()) : "";
        std::optional<std::string> found;
        // The store is asked for the hash of the token, the same form NewSession saved, so the
        // token itself is not passed to it. The current time goes along so that an expired session
        // is not found.
        if (IsHexToken(token)) found = store.SessionUser(TokenHash(token), NowMs());
        if (!found) {
            Fail(401, "the session is unknown or has expired: log in again");
            return false;
        }
        user = *found;
        return true;
    }

    // As Authenticate when the request carries a session; anonymous is fine too.
    bool MaybeAuthenticate() { return !req.has_header("Authorization") || Authenticate(); }

    // The query parameters, each once, each one of allowed.
    bool OnlyParams(std::initializer_list<const char*> allowed) {
        // The parameters are a multimap, so a repeated key appears here twice. Refusing it means
        // that get_param_value, which reads one value, cannot quietly pick between two.
        std::set<std::string> seen;
        for (const auto& [key, value] : req.params) {
            bool ok = false;
            for (const char* name : allowed) ok = ok || key == name;
            if (!ok) {
                Fail(400, "unknown parameter \"" + key + "\"");
                return false;
            }
            if (!seen.insert(key).second) {
                Fail(400, "parameter \"" + key + "\" is given twice");
                return false;
            }
        }
        return true;
    }

    // A whole-number parameter within range; fallback when absent (none: required).
    bool IntParam(const char* name, int64_t lowest, int64_t highest, std::optional<int64_t> fallback,
                  int64_t& out) {
        // The fallback is returned without a range check; only text from the request is checked.
        // On failure out keeps its old value.
        if (!req.has_param(name)) {
            if (fallback) {
                out = *fallback;
                return true;
            }
            Fail(400, std::string("parameter \"") + name + "\" is missing");
            return false;
        }
        const std::string text = req.get_param_value(name);
        int64_t value = 0;
        // from_chars skips no spaces and takes no plus sign, and it reports overflow through ec.
        // It stops at the first character that does not fit, so "12x" parses as 12 and is refused
        // only because end falls short of the text's end.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
            Fail(400, std::string("parameter \"") + name + "\" is not a whole number from " +
                          std::to_string(lowest) + " to " + std::to_string(highest));
            return false;
        }
        out = value;
        return true;
    }
};

Api::Api(const ServerOptions& options, store::Store& store)
    : options_(options),
      store_(store),
      byAddress_(options.addressBurst, options.addressPerMinute),
      byName_(options.nameBurst, options.namePerMinute),
      lists_(options.listCacheAge) {
    // Without a verifier the pool stays null, and Release answers 503 while the other calls work
    // as usual.
    if (options_.verifier)
        verifiers_ =
            std::make_unique<VerifierPool>(options_.verifier, options_.verifyWorkers, options_.verifyQueue);
}

int64_t Api::Today() const {
    // A configured day takes the place of the clock, which keeps the ranking windows and upload
    // days fixed.
    if (options_.today) return *options_.today;
    return DaysFromBase(static_cast<int64_t>(std::time(nullptr)));
}

// Saves the session under the token's hash. The caller must therefore send the token in its
// answer, because it cannot be read back from the store.
void Api::NewSession(const std::string& token, const std::string& userId) {
    const int64_t now = NowMs();
    store_.CreateSession(TokenHash(token), userId, now + options_.sessionDays * 86'400'000);
    // Expired sessions are swept now and then, by whichever server makes the sessions.
    if (sessionsMade_.fetch_add(1) % 256 == 0) store_.DeleteExpiredSessions(now);
}

// True means the request was refused: the 429 and its Retry-After header are already written, and
// the caller must return. Note that this is the reverse of the checks in Call, where false means
// that.
bool Api::RateLimited(Call& call, RateLimiter& limiter, const std::string& key) {
    int retryAfter = 0;
    if (limiter.Allow(key, &retryAfter)) return false;
    call.res.set_header("Retry-After", std::to_string(retryAfter));
    call.Fail(429, "too many attempts; try again in " + std::to_string(retryAfter) + " s");
    return true;
}

namespace {

// The user name and password of a sign-up or log-in, checked; empty problem when usable.
std::string CredentialsProblem(const json& body, std::string& name, std::string& password) {
    // The type checks come first because get<std::string> throws on any other JSON type, which
    // would turn a plain 400 into a 500. name and password are already set when a later check
    // fails, so use them only if the returned problem is empty.
    const auto n = body.find("userName");
    const auto p = body.find("password");
    if (n == body.end() || !n->is_string()) return "\"userName\" is missing or not text";
    if (p == body.end() || !p->is_string()) return "\"password\" is missing or not text";
    name = n->get<std::string>();
    password = p->get<std::string>();
    if (name.empty()) return "\"userName\" is empty";
    if (std::string problem = TextProblem("userName", name, kNameLength); !problem.empty()) return problem;
    if (name.front() == ' ' || name.back() == ' ') return "\"userName\" starts or ends with a space";
    if (password.empty() || password.size() > kPasswordBytes)
        return "\"password\" must be 1 to " + std::to_string(kPasswordBytes) + " bytes";
    return {};
}

// "title", "StageInfoList" and "possibleCut" of a save, overwrite or release.
struct StageFields {
    // Stays in place when the title is absent, null or empty.
    std::string title = "No Title";
    json layout = json::array();
    // Left empty when the request has none, because the callers differ: SaveNew uses the default,
    // Overwrite hands the gap on to the store, and Release looks at the draft first.
    std::optional<int64_t> possibleCut;
};

// Fills out from the body and returns the first problem found, or an empty string. "StageInfoList"
// must be there, while the other two may be missing. After a problem out may be half filled, and
// the callers drop it.
std::string StageFieldsProblem(const json& body, const KnownShape& known, StageFields& out) {
    if (const auto t = body.find("title"); t != body.end() && !t->is_null()) {
        if (!t->is_string()) return "\"title\" is not text";
        if (std::string problem = TextProblem("title", t->get<std::string>(), kTitleLength); !problem.empty())
            return problem;
        if (!t->get<std::string>().empty()) out.title = t->get<std::string>();
    }
    const auto layout = body.find("StageInfoList");
    if (layout == body.end()) return "\"StageInfoList\" is missing";
    if (std::string problem = LayoutProblem(*layout, known); !problem.empty()) return problem;
    out.layout = *layout;
    if (const auto cut = body.find("possibleCut"); cut != body.end()) {
        // The outer test is true for anything but an integer from 1 to 99, and the inner one then
        // rescues whole floats. So 3 is taken directly, 3.0 comes in as 3, and 3.5, 100, 100.0 and
        // "3" are refused. A null is refused too, unlike a null title.
        if (!cut->is_number() || !cut->is_number_integer() || cut->get<int64_t>() < 1 ||
            cut->get<int64_t>() > 99) {
            // 3.0 is a whole number in a double's clothes; accept it as the game may write it.
            if (!(cut->is_number_float() && cut->get<double>() == static_cast<int64_t>(cut->get<double>()) &&
                  cut->get<double>() >= 1 && cut->get<double>() <= 99))
                return "\"possibleCut\" is not a whole number from 1 to 99";
            out.possibleCut = static_cast<int64_t>(cut->get<double>());
        } else {
            out.possibleCut = cut->get<int64_t>();
        }
    }
    return {};
}

}  // namespace

void Api::SignUp(Call& call) {
    // The address limit comes before the body is read, so malformed attempts use up the allowance
    // as well. The order inside the condition matters, as each check answers for itself and stops
    // the rest.
    if (RateLimited(call, byAddress_, "a:" + call.req.remote_addr) || !call.ReadBody() ||
        !call.OnlyFields({"userName", "password"}))
        return;
    std::string name, password;
    if (std::string problem = CredentialsProblem(call.body, name, password); !problem.empty())
        return call.Fail(400, problem);
    // The name limit can only be applied once the name is known to be usable. It comes before
    // HashPassword, so a refused attempt costs no hashing. LogIn uses the same limiter and key, so
    // sign-ups and log-ins for one name share an allowance.
    if (RateLimited(call, byName_, "n:" + name)) return;
    std::optional<store::User> user = store_.CreateUser(name, HashPassword(password), RecordMs());
    // CreateUser itself reports a taken name. A lookup beforehand would leave a gap in which two
    // sign-ups could both find the name free.
    if (!user) return call.Fail(409, "the user name is taken");
    const std::string token = NewSessionToken();
    NewSession(token, user->objectId);
    if (options_.log) options_.log("signed up user " + user->objectId);
    call.Answer(201, UserJson(*user, token));
}

void Api::LogIn(Call& call) {
    if (RateLimited(call, byAddress_, "a:" + call.req.remote_addr) || !call.ReadBody() ||
        !call.OnlyFields({"userName", "password"}))
        return;
    std::string name, password;
    if (std::string problem = CredentialsProblem(call.body, name, password); !problem.empty())
        return call.Fail(400, problem);
    if (RateLimited(call, byName_, "n:" + name)) return;
    std::optional<store::User> user = store_.UserByName(name);
    // An unknown name is checked against an empty hash, so it takes the same path and gets the
    // same answer as a wrong password. The code below reads user without a further test and so
    // depends on an empty hash never verifying.
    if (!VerifyPassword(user ? user->passwordHash : std::string(), password))
        return call.Fail(401, "wrong user name or password");
    const std::string token = NewSessionToken();
    NewSession(token, user->objectId);
    call.Answer(200, UserJson(*user, token));
}

void Api::LogOut(Call& call) {
    if (!call.Authenticate() || !call.ReadBody(true) || !call.OnlyFields({})) return;
    const std::string header = call.req.get_header_value("Authorization");
    // Authenticate has succeeded, so the header is known to start with the 7 characters of "Bearer
    // " and the rest is the token. Only this session ends, since the deletion goes by the token's
    // hash.
    store_.DeleteSession(TokenHash(header.substr(7)));
    call.Answer(200, "{}");
}

void Api::GetMe(Call& call) {
    if (!call.Authenticate()) return;
    std::optional<store::User> user = store_.UserById(call.user);
    // The session and the user are separate lookups, so a session may still be valid when its user
    // is not found.
    if (!user) return call.Fail(404, "no such user");
    call.Answer(200, UserJson(*user));
}

void Api::PutMe(Call& call) {
    if (!call.Authenticate() || !call.ReadBody()) return;
    // Written out instead of using OnlyFields so that known fields, which cannot be changed here,
    // get a message of their own. Either way the first field other than "shareName" ends the
    // request.
    for (const auto& [key, value] : call.body.items())
        if (key != "shareName")
            return call.Fail(400, key == "FavoriteStageIDList" || key == "objectId" || key == "userName"
                                      ? "field \"" + key + "\" is not changed this way"
                                      : "unknown field \"" + key + "\"");
    const auto name = call.body.find("shareName");
    if (name == call.body.end() || !name->is_string())
        return call.Fail(400, "\"shareName\" is missing or not text");
    if (std::string problem = TextProblem("shareName", name->get<std::string>(), kNameLength);
        !problem.empty())
        return call.Fail(400, problem);
    // An empty name is accepted and stands for a reset to "No Name", the way an empty title
    // becomes "No Title".
    const std::string shareName = name->get<std::string>().empty() ? "No Name" : name->get<std::string>();
    std::optional<store::User> user = store_.SetShareName(call.user, shareName, RecordMs());
    if (!user) return call.Fail(404, "no such user");
    call.Answer(200, UserJson(*user));
}

void Api::SaveNew(Call& call) {
    if (!call.Authenticate() || !call.ReadBody() ||
        !call.OnlyFields({"title", "StageInfoList", "possibleCut"}))
        return;
    StageFields fields;
    if (std::string problem = StageFieldsProblem(call.body, options_.knownShape, fields); !problem.empty())
        return call.Fail(400, problem);
    // The author is loaded for the share name, which is written into the stage along with its
    // content.
    std::optional<store::User> author = store_.UserById(call.user);
    if (!author) return call.Fail(404, "no such user");
    const store::Stage stage = store_.CreateStage(call.user,
                                                  {author->shareName, fields.title, fields.layout.dump(),
                                                   fields.possibleCut.value_or(kDefaultPossibleCut)},
                                                  RecordMs());
    call.Answer(201, StageJson(stage));
}

void Api::Overwrite(Call& call, const std::string& id) {
    if (!call.Authenticate() || !call.ReadBody() ||
        !call.OnlyFields({"title", "StageInfoList", "possibleCut"}))
        return;
    // The content is checked in full before the store is touched, so a bad request gets its 400
    // even if the stage does not exist or belongs to someone else.
    StageFields fields;
    if (std::string problem = StageFieldsProblem(call.body, options_.knownShape, fields); !problem.empty())
        return call.Fail(400, problem);
    std::optional<store::User> author = store_.UserById(call.user);
    if (!author) return call.Fail(404, "no such user");
    store::Stage stage;
    // The store checks author and state as part of the write and reports what it found, so there
    // is no separate lookup here that could be out of date by the time of the write.
    const store::WriteOutcome outcome = store_.OverwriteStage(
        id, call.user, {author->shareName, fields.title, fields.layout.dump(), fields.possibleCut},
        RecordMs(), &stage);
    switch (outcome) {
        case store::WriteOutcome::Done:
            return call.Answer(200, StageJson(stage));
        case store::WriteOutcome::NotAuthor:
            // Another author's draft is answered as missing, since a 403 would reveal that it
            // exists. This reads the stage that OverwriteStage passes back along with NotAuthor.
            if (!stage.isReleased) return call.Fail(404, "no such stage");
            return call.Fail(403, "only the stage's author may overwrite it");
        case store::WriteOutcome::Published:
            return call.Fail(409, "the stage is published: it changes only through recorded plays");
        default:
            return call.Fail(404, "no such stage");
    }
}

void Api::Release(Call& call) {
    // Publishes a new stage, or the caller's own draft if "objectId" is given. The work goes from
    // cheap to costly: fields and solution are checked, then the draft, then the replay runs, and
    // only a cleared stage is written.
    if (!call.Authenticate() || !call.ReadBody() ||
        !call.OnlyFields({"objectId", "title", "StageInfoList", "possibleCut", "solution"}))
        return;
    StageFields fields;
    if (std::string problem = StageFieldsProblem(call.body, options_.knownShape, fields); !problem.empty())
        return call.Fail(400, problem);
    const auto solution = call.body.find("solution");
    if (solution == call.body.end())
        return call.Fail(400, "\"solution\" is missing: a release must be proved");
    if (std::string problem = SolutionProblem(*solution); !problem.empty()) return call.Fail(400, problem);

    std::optional<std::string> id;
    std::optional<store::Stage> existing;
    // A null ID counts as none, so the release creates a new stage.
    if (const auto given = call.body.find("objectId"); given != call.body.end() && !given->is_null()) {
        if (!given->is_string() || !PlausibleId(given->get<std::string>()))
            return call.Fail(400, "\"objectId\" is not a stage ID");
        id = given->get<std::string>();
        existing = store_.StageById(*id);
        // The order decides what a caller learns: someone else's draft is 404 like a missing
        // stage, someone else's published stage is 403, and the caller's own published stage is
        // 409. These tests spare a pointless replay; ReleaseStage decides again when it writes.
        if (!existing || (existing->userObjectId != call.user && !existing->isReleased))
            return call.Fail(404, "no such stage");
        if (existing->userObjectId != call.user)
            return call.Fail(403, "only the stage's author may release it");
        if (existing->isReleased) return call.Fail(409, "the stage is already published");
    }
    // The request's value comes first, then the draft's, then the default. A request without
    // "possibleCut" for a draft that has 4 gives 4, and for a new stage 10. The replay, the
    // content and the publication all use this one number, so the stage is published with the
    // budget it was proved under.
    const int64_t budget = fields.possibleCut.value_or(
        existing && existing->possibleCut ? *existing->possibleCut : kDefaultPossibleCut);
    if (!verifiers_) return call.Fail(503, "this server cannot replay releases");
    ReplayRequest replay;
    replay.layout = fields.layout;
    replay.possibleCut = static_cast<int>(budget);
    replay.solution = *solution;
    // The replay's length follows from the solution: it runs past the last release by
    // settleFrames, so the stage has time to come to rest, and then ends even if it is not
    // cleared.
    replay.frameLimit = LastReleaseFrame(*solution) + options_.settleFrames;
    replay.cpuSeconds = options_.replayCpuSeconds;
    // replay is moved from here on, so the code below reads the layout and solution from fields
    // and solution. An empty result means that the pool did not take the job.
    std::optional<std::future<ReplayVerdict>> pending = verifiers_->Submit(std::move(replay));
    if (!pending) return call.Fail(503, "too many releases are being proved; try again shortly");
    // Blocks this request's thread until the replay is done. If the future holds an exception, get
    // rethrows it and Route answers 500.
    const ReplayVerdict verdict = pending->get();
    if (!verdict.cleared) {
        // Built by hand because Fail has no room for the frame and cut counts. "error" and "code"
        // keep the same meaning as there, so a client can read both kinds of answer alike.
        json answer = {{"error", "the solution does not clear the stage: " + verdict.reason},
                       {"code", 422},
                       {"frames", verdict.frames},
                       {"cutsUsed", verdict.cutsUsed}};
        if (options_.log)
            options_.log("release refused for " + (id ? "stage " + *id : std::string("a new stage")) + ": " +
                         verdict.reason);
        return call.Answer(422, answer.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    // Loaded after the replay, which can take a while, so that the share name is the current one.
    std::optional<store::User> author = store_.UserById(call.user);
    if (!author) return call.Fail(404, "no such user");
    const store::StageContent content{author->shareName, fields.title, fields.layout.dump(), budget};
    const store::Publication publication{budget, Today(), solution->dump()};
    if (!id) {
        const store::Stage stage = store_.CreateReleasedStage(call.user, content, publication, RecordMs());
        // Invalidated after the write. The other way round, a list built in between would be
        // cached without the new stage.
        lists_.Invalidate();
        if (options_.log) options_.log("released new stage " + stage.objectId);
        return call.Answer(201, StageJson(stage));
    }
    store::Stage stage;
    // The replay took time, and another request may have released or changed the draft meanwhile.
    // That is why outcomes already ruled out above are handled again here.
    switch (store_.ReleaseStage(*id, call.user, content, publication, RecordMs(), &stage)) {
        case store::WriteOutcome::Done:
            lists_.Invalidate();
            if (options_.log) options_.log("released stage " + stage.objectId);
            return call.Answer(200, StageJson(stage));
        case store::WriteOutcome::Published:
            return call.Fail(409, "the stage is already published");
        case store::WriteOutcome::NotAuthor:
            return call.Fail(403, "only the stage's author may release it");
        default:
            return call.Fail(404, "no such stage");
    }
}

void Api::RecordPlay(Call& call, const std::string& id) {
    if (!call.Authenticate() || !call.ReadBody() || !call.OnlyFields({"completed", "favorite"})) return;
    const auto completed = call.body.find("completed");
    if (completed == call.body.end() || !completed->is_boolean())
        return call.Fail(400, "\"completed\" is missing or not true or false");
    store::FavoriteChange favorite = store::FavoriteChange::None;
    if (const auto f = call.body.find("favorite"); f != call.body.end()) {
        // A value that is not text becomes an empty string, which matches none of the three words
        // and so ends in the 400. Leaving the field out means no change, the same as "none".
        const std::string value = f->is_string() ? f->get<std::string>() : "";
        if (value == "add")
            favorite = store::FavoriteChange::Add;
        else if (value == "remove")
            favorite = store::FavoriteChange::Remove;
        else if (value != "none")
            return call.Fail(400, "\"favorite\" is not \"add\", \"remove\" or \"none\"");
    }
    const store::PlayOutcome outcome = store_.RecordPlay(id, call.user, completed->get<bool>(), favorite);
    if (outcome.outcome == store::WriteOutcome::NotFound) return call.Fail(404, "no such stage");
    if (outcome.outcome == store::WriteOutcome::Draft) {
        // The draft's author is told why the play was not recorded, while anyone else gets the
        // same 404 as for a missing stage.
        std::optional<store::Stage> draft = store_.StageById(id);
        if (!draft || draft->userObjectId != call.user) return call.Fail(404, "no such stage");
        return call.Fail(409, "the stage is not published: plays of a draft are not recorded");
    }
    // A play can change the order of the ranking lists, so the cached ones are dropped.
    lists_.Invalidate();
    // The answer is put together as text because AppendStage writes the stage straight into a
    // string. The favorites still pass through json, which takes care of quoting.
    std::string answer = "{\"stage\":";
    AppendStage(answer, outcome.stage);
    answer += ",\"FavoriteStageIDList\":" + json(outcome.favorites).dump() +
              ",\"favoriteChanged\":" + (outcome.favoriteChanged ? "true" : "false") + "}";
    call.Answer(200, std::move(answer));
}

void Api::GetStage(Call& call, const std::string& id) {
    if (!call.MaybeAuthenticate()) return;
    std::optional<store::Stage> stage = store_.StageById(id);
    // One answer covers missing, draft and hidden stages, so the caller cannot tell them apart.
    if (!stage || !VisibleTo(*stage, call.user)) return call.Fail(404, "no such stage");
    call.Answer(200, StageJson(*stage));
}

void Api::GetSolution(Call& call, const std::string& id) {
    if (!call.MaybeAuthenticate() || !call.OnlyParams({})) return;
    std::optional<store::Stage> stage = store_.StageById(id);
    // Stricter than GetStage: a draft has no solution to show, even to its author. The author of a
    // hidden published stage still gets it, as VisibleTo lets them through.
    if (!stage || !stage->isReleased || !stage->solution || !VisibleTo(*stage, call.user))
        return call.Fail(404, "no such stage");
    // The stored solution is already JSON text, dumped by Release, and is pasted in as it is.
    // Whatever writes that column must keep it valid JSON, or the whole answer becomes unreadable.
    std::string answer =
        "{\"objectId\":" + json(stage->objectId).dump() + ",\"solution\":" + *stage->solution + "}";
    call.Answer(200, std::move(answer));
}

void Api::Report(Call& call, const std::string& id) {
    if (!call.Authenticate() || !call.ReadBody() || !call.OnlyFields({"reason"})) return;
    const auto reason = call.body.find("reason");
    if (reason == call.body.end() || !reason->is_string() ||
        !ReportReasons().count(reason->get<std::string>()))
        return call.Fail(
            400, "\"reason\" is not one of \"offensive\", \"broken\", \"spam\", \"stolen\", \"other\"");
    // A repeated report gets the same answer as the first, so a client may retry without harm.
    // Only a new one is logged, and the fallthrough then joins the two cases.
    switch (store_.ReportStage(id, call.user, reason->get<std::string>(), NowMs())) {
        case store::ReportOutcome::Reported:
            if (options_.log) options_.log("stage " + id + " reported: " + reason->get<std::string>());
            [[fallthrough]];
        case store::ReportOutcome::AlreadyReported:
            return call.Answer(200, R"({"reported":true})");
        case store::ReportOutcome::OwnStage:
            return call.Fail(403, "a stage cannot be reported by its own author");
        case store::ReportOutcome::NotFound:
            break;
    }
    call.Fail(404, "no such stage");
}

// Each branch checks its own parameters and fills q, and the end runs it. The limit is set up
// front, so it holds for all the lists.
void Api::Query(Call& call) {
    if (!call.req.has_param("query")) return call.Fail(400, "parameter \"query\" is missing");
    const std::string name = call.req.get_param_value("query");
    store::StageQuery q;
    q.limit = kListLimit;
    // Set for the lists that are the same for every caller.
    std::string shared;
    // Shared by "rank" and "band", which differ only in the extra parameter and the clear-rate
    // limits. Returns false once an error has been answered.
    auto window = [&](bool band) {
        if (!call.OnlyParams(
                band ? std::initializer_list<const char*>{"query", "rankType", "measure", "today", "band"}
                     : std::initializer_list<const char*>{"query", "rankType", "measure", "today"}))
            return false;
        int64_t rankType = 0, today = 0;
        if (!call.IntParam("rankType", 0, 3, std::nullopt, rankType) ||
            !call.IntParam("today", 0, 10'000'000, Today(), today))
            return false;
        const std::string measure =
            call.req.has_param("measure") ? call.req.get_param_value("measure") : "plays";
        if (measure != "plays" && measure != "favorites") {
            call.Fail(400, "parameter \"measure\" is not \"plays\" or \"favorites\"");
            return false;
        }
        q.order =
            measure == "plays" ? store::StageOrder::PlayedDescending : store::StageOrder::FavoriteDescending;
        // rankType 3 sets no day limits and so ranks stages of all ages. The others index
        // kDaysRankType: rankType 1 with today 100 gives dayAbove 93 and dayAtMost 100.
        if (rankType < 3) {
            q.dayAbove = today - kDaysRankType[rankType];
            q.dayAtMost = today;
        }
        // This is the cache key, so it must hold each parameter that alters the result, or two
        // different lists would share an entry. A query for band 2 in the weekly ranking by plays
        // on day 100 gives "band 1 plays 100 2".
        shared = name + " " + std::to_string(rankType) + " " + measure + " " + std::to_string(today);
        if (band) {
            int64_t b = 0;
            // The range check has to come before b is used as an index below.
            if (!call.IntParam("band", 0, 5, std::nullopt, b)) return false;
            shared += " " + std::to_string(b);
            // Band 0 reaches up to the whole number 1; the others to the limit of the band above.
            q.clearerRateAtMost = b == 0 ? 1.0 : static_cast<double>(kLevelPercent[b - 1]);
            q.clearerRateAtLeast = static_cast<double>(kLevelPercent[b]);
            q.minPlayers = kRatedPlayers;
        }
        return true;
    };
    if (name == "mine") {
        // The result depends on the caller, so shared stays empty and the list is not cached.
        // Drafts are included because releasedOnly is turned off.
        if (!call.OnlyParams({"query"}) || !call.Authenticate()) return;
        q.author = call.user;
        q.releasedOnly = false;
        q.order = store::StageOrder::CreateAscending;
    } else if (name == "favorites") {
        if (!call.OnlyParams({"query", "ids"}) || !call.MaybeAuthenticate()) return;
        std::vector<std::string> ids;
        if (call.req.has_param("ids")) {
            const std::string list = call.req.get_param_value("ids");
            // Splits at commas. An empty piece in the middle, as in "a,,b", fails PlausibleId and
            // refuses the whole list, while a single trailing comma is accepted because start then
            // equals the size and the loop ends.
            for (size_t start = 0; start < list.size();) {
                size_t comma = list.find(',', start);
                if (comma == std::string::npos) comma = list.size();
                std::string id = list.substr(start, comma - start);
                if (!PlausibleId(id))
                    return call.Fail(400, "parameter \"ids\" holds something that is not a stage ID");
                ids.push_back(std::move(id));
                start = comma + 1;
            }
        } else {
            // Without "ids" the list is the caller's stored favorites, so a session becomes
            // necessary here although it was optional above.
            if (!call.Authenticate()) return;
            if (std::optional<store::User> user = store_.UserById(call.user)) ids = user->favorites;
        }
        if (ids.size() > kMaxFavoriteIds)
            return call.Fail(400,
                             "parameter \"ids\" holds more than " + std::to_string(kMaxFavoriteIds) + " IDs");
        q.ids = std::move(ids);
        // A signed-in caller also finds their own drafts and hidden stages among the IDs. For an
        // anonymous one both stay unset.
        if (!call.user.empty()) q.draftsOf = q.hiddenOf = call.user;
        q.order = store::StageOrder::CreateDescending;
    } else if (name == "rank") {
        if (!window(false)) return;
    } else if (name == "band") {
        if (!window(true)) return;
    } else if (name == "new") {
        if (!call.OnlyParams({"query"})) return;
        q.order = store::StageOrder::UpdateDescending;
        shared = name;
    } else if (name == "id") {
        if (!call.OnlyParams({"query", "stageId"}) || !call.MaybeAuthenticate()) return;
        // get_param_value gives an empty string for a missing parameter, which PlausibleId
        // refuses, so one message serves both cases.
        const std::string id = call.req.get_param_value("stageId");
        if (!PlausibleId(id)) return call.Fail(400, "parameter \"stageId\" is missing or not a stage ID");
        q.objectId = id;
        // The author finds a hidden stage of theirs, and sees why it is hidden; a draft stays out.
        if (!call.user.empty()) q.hiddenOf = call.user;
    } else if (name == "name") {
        if (!call.OnlyParams({"query", "shareName"})) return;
        if (!call.req.has_param("shareName")) return call.Fail(400, "parameter \"shareName\" is missing");
        const std::string shareName = call.req.get_param_value("shareName");
        if (std::string problem = TextProblem("shareName", shareName, kNameLength); !problem.empty())
            return call.Fail(400, problem);
        q.shareName = shareName;
        q.order = store::StageOrder::UpdateDescending;
    } else {
        return call.Fail(400, "unknown query \"" + name + "\"");
    }
    // An empty key marks a list that is read from the store each time. It must stay empty for
    // results that depend on the caller, or one player's drafts could be served to another.
    if (shared.empty()) return call.Answer(200, StageListJson(store_.Query(q)));
    call.Answer(200, *lists_.Get(shared, [&] { return StageListJson(store_.Query(q)); }));
}

void Api::Health(Call& call) {
    // Needs no session, so a monitor can call it without an account.
    call.Answer(200,
                json{{"status", "ok"}, {"schema", store_.schemaVersion()}, {"store", store_.kind()}}.dump());
}

// Registers the handlers on the server. They capture this, so the Api must outlive the server's
// use of them.
void Api::Route(httplib::Server& http) {
    using Handler = std::function<void(Api&, Call&, const httplib::Request&)>;
    auto bind = [this](Handler handler) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            Call call{req, res, options_, store_, {}, {}};
            // The last stop for exceptions from the store, the JSON library or a replay. The
            // details go to the log, and the caller gets a fixed text that reveals nothing of the
            // cause.
            try {
                handler(*this, call, req);
            } catch (const std::exception& e) {
                if (options_.log) options_.log(req.method + " " + req.path + " failed: " + e.what());
                call.res.status = 500;
                call.res.set_content(R"({"error": "the server could not do that just now", "code": 500})",
                                     "application/json");
            }
        };
    };
    http.Get("/health", bind([](Api& api, Call& call, const auto&) { api.Health(call); }));
    http.Post("/v1/users", bind([](Api& api, Call& call, const auto&) { api.SignUp(call); }));
    http.Post("/v1/login", bind([](Api& api, Call& call, const auto&) { api.LogIn(call); }));
    http.Post("/v1/logout", bind([](Api& api, Call& call, const auto&) { api.LogOut(call); }));
    http.Get("/v1/users/me", bind([](Api& api, Call& call, const auto&) { api.GetMe(call); }));
    http.Put("/v1/users/me", bind([](Api& api, Call& call, const auto&) { api.PutMe(call); }));
    http.Post("/v1/stages", bind([](Api& api, Call& call, const auto&) { api.SaveNew(call); }));
    http.Get("/v1/stages", bind([](Api& api, Call& call, const auto&) { api.Query(call); }));
    http.Post("/v1/releases", bind([](Api& api, Call& call, const auto&) { api.Release(call); }));
    // The ID pattern takes no slash, so this path cannot swallow "/v1/stages/x/plays" or the other
    // longer ones below. matches[1] is the ID, which goes to the handler unchecked, and the store
    // lookup decides whether it exists.
    http.Put(R"(/v1/stages/([^/]+))",
             bind([](Api& api, Call& call, const auto& req) { api.Overwrite(call, req.matches[1]); }));
    http.Get(R"(/v1/stages/([^/]+))",
             bind([](Api& api, Call& call, const auto& req) { api.GetStage(call, req.matches[1]); }));
    http.Post(R"(/v1/stages/([^/]+)/plays)",
              bind([](Api& api, Call& call, const auto& req) { api.RecordPlay(call, req.matches[1]); }));
    http.Post(R"(/v1/stages/([^/]+)/reports)",
              bind([](Api& api, Call& call, const auto& req) { api.Report(call, req.matches[1]); }));
    http.Get(R"(/v1/stages/([^/]+)/solution)",
             bind([](Api& api, Call& call, const auto& req) { api.GetSolution(call, req.matches[1]); }));
}

}  // namespace backend::server
