#include "engine/core/object.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace engine {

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
