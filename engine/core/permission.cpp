/*
 * Answers permission queries from a set of granted names held in runtime-local state, together
 * with a flag that decides whether requests add to it.
 */
#include "engine/core/permission.hpp"

#include <set>

#include "engine/core/runtime.hpp"

namespace engine {
namespace {

struct PermissionState {
    std::set<std::string> granted;
    bool requestsGranted = true;
};

PermissionState& state() {
    return RuntimeLocal<PermissionState>();
}

}  // namespace

bool Permission::HasUserAuthorizedPermission(const std::string& name) {
    return state().granted.count(name) > 0;
}

void Permission::RequestUserPermission(const std::string& name) {
    // A declined request removes nothing, so a name granted earlier stays granted.
    if (state().requestsGranted) state().granted.insert(name);
}

void Permission::SetRequestsGrantedForTests(bool granted) {
    state().requestsGranted = granted;
}

void Permission::SetGrantedForTests(const std::string& name, bool granted) {
    // Bypasses the request flag, so a grant works even while requests are declined.
    if (granted) {
        state().granted.insert(name);
    } else {
        state().granted.erase(name);
    }
}

void Permission::ResetForTests() {
    state() = PermissionState{};
}

}  // namespace engine
