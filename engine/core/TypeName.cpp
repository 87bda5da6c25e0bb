/*
 * Turns a mangled type name into a readable one without its leading namespaces, falling back to
 * the raw name when demangling fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string demangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free must release it.
    std::unique_ptr<char, void (*)(void*)> raw(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = (status == 0 && raw) ? raw.get() : type.name();
    // Drop namespaces but keep template arguments intact: "a::B<c::D>" -> "B<c::D>".
    std::size_t angle = full.find('<');
    std::size_t cut = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace engine
