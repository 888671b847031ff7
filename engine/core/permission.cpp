#include "engine/core/permission.hpp"

#include <set>

namespace engine {
namespace {

struct State {
    std::set<std::string> granted;
    bool requestsGranted = true;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool Permission::HasUserAuthorizedPermission(const std::string& name) {
    return state().granted.count(name) > 0;
}

void Permission::RequestUserPermission(const std::string& name) {
    if (state().requestsGranted) state().granted.insert(name);
}

void Permission::SetRequestsGrantedForTests(bool granted) {
    state().requestsGranted = granted;
}

void Permission::SetGrantedForTests(const std::string& name, bool granted) {
    if (granted) {
        state().granted.insert(name);
    } else {
        state().granted.erase(name);
    }
}

void Permission::ResetForTests() {
    state() = State{};
}

}  // namespace engine
