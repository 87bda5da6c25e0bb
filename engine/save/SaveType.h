#pragma once
// The name a value's type is saved under. Every saved value carries it, and a load checks it,
// so a value is never silently read back as another type.
//
// The basic types, strings and containers of saveable types have names here. The game's records
// and enums name themselves with a one-line specialisation; the name is part of the save format,
// so it stays fixed once players have saves:
//
//   template <> struct engine::SaveType<lumenhall::MyItem> {
//       static std::string name() { return "MyItem"; }
//   };

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

template <class T>
inline constexpr bool saveTypeNeedsName = false;

template <class T>
struct SaveType {
    static_assert(saveTypeNeedsName<T>,
                  "this type has no save name: specialise engine::SaveType<T> with a name() "
                  "(see engine/save/SaveType.h)");
};

template <>
struct SaveType<bool> {
    static std::string name() { return "bool"; }
};
template <>
struct SaveType<std::int32_t> {
    static std::string name() { return "int"; }
};
template <>
struct SaveType<std::int64_t> {
    static std::string name() { return "int64"; }
};
template <>
struct SaveType<float> {
    static std::string name() { return "float"; }
};
template <>
struct SaveType<double> {
    static std::string name() { return "double"; }
};
template <>
struct SaveType<std::string> {
    static std::string name() { return "string"; }
};

template <class T>
struct SaveType<std::vector<T>> {
    static std::string name() { return "list<" + SaveType<T>::name() + ">"; }
};

template <class T, std::size_t N>
struct SaveType<std::array<T, N>> {
    static std::string name() {
        return "array<" + SaveType<T>::name() + "," + std::to_string(N) + ">";
    }
};

template <class K, class V>
struct SaveType<std::map<K, V>> {
    static std::string name() {
        return "map<" + SaveType<K>::name() + "," + SaveType<V>::name() + ">";
    }
};

}  // namespace engine
