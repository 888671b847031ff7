#include "engine/core/object.hpp"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/runtime.hpp"

namespace engine {
namespace {

// An object made while no runtime exists on its thread (a component built before it is added,
// in a test) takes a negative number, so it can never share one with a runtime's objects.
int DetachedInstanceID() {
    static std::atomic<int> next{0};
    return --next;
}

}  // namespace

Object::Object() : lifeline_(std::make_shared<Lifeline>()) {
    Runtime* runtime = Runtime::TryCurrent();
    instanceID_ = runtime ? runtime->NewInstanceID() : DetachedInstanceID();
}

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : type.name();
    std::free(raw);
    auto template_start = name.find('<');
    auto scope = name.rfind("::", template_start);
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string Object::TypeName() const {
    return DemangledTypeName(typeid(*this));
}

}  // namespace engine
