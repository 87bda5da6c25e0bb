/*
 * Turns property names into integer ids shared by the whole process, and looks up a material's
 * values by id. An id is handed out on first request and never changes, so callers can keep it and
 * skip the string search.
 */
#include "engine/render/Material.h"

#include <deque>
#include <map>

namespace engine {
namespace {
struct PropertyNames {
    std::map<std::string, int, std::less<>> ids;
    std::deque<std::string> names;  // deque: references stay valid as it grows
};
// Built on first use, so it exists when the initialisers of kColor and kEmissionColor, or statics
// elsewhere, ask for an id.
PropertyNames& registry() {
    static PropertyNames names;
    return names;
}
}  // namespace

int Material::propertyId(std::string_view property) {
    auto& r = registry();
    if (auto it = r.ids.find(property); it != r.ids.end()) return it->second;
    // The id is the name's index in `names`, which is how propertyName() reads it back.
    int id = static_cast<int>(r.names.size());
    r.names.emplace_back(property);
    r.ids.emplace(std::string(property), id);
    return id;
}

const std::string& Material::propertyName(int id) {
    static const std::string none;
    auto& r = registry();
    return id >= 0 && id < static_cast<int>(r.names.size()) ? r.names[static_cast<std::size_t>(id)]
                                                            : none;
}

const int Material::kColor = Material::propertyId("_Color");
const int Material::kEmissionColor = Material::propertyId("_EmissionColor");

Material::Material(std::string shaderName, Color c)
    : name(shaderName), shader(std::move(shaderName)) {
    setColor(c);
}

float Material::getFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::getColor(int id) const {
    auto it = colors_.find(id);
    if (it != colors_.end()) return it->second;
    return id == kColor ? Color::white() : Color::black();
}

}  // namespace engine
