#pragma once
// The bare class name of a type ("GameMgr", not "lumenhall::GameMgr"), for log lines.

#include <string>
#include <typeinfo>

namespace engine {

std::string demangledName(const std::type_info& type);

template <class T>
const std::string& typeName() {
    static const std::string name = demangledName(typeid(T));
    return name;
}

}  // namespace engine
