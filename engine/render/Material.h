#pragma once
// How a surface is drawn: a shader by name, a main colour, an emission colour,
// a main texture, and named float and colour properties and keywords that the
// shader reads. The sky's shader reads the keywords "STAR_LAYER_1".."3" (lit
// star layers) and the float "_Rotation" (degrees about the vertical axis).
//
// The main colour is the colour property "_Color" and the emission colour the
// property "_EmissionColor": either name reaches the same value.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode {
    Opaque,       // depth write on, no blending
    Transparent,  // straight alpha "over", depth write off, drawn after opaque
    Additive,     // colour added, depth write off (glows, stars, meteors)
};

enum class CullMode { Back, Front, None };

class Material {
public:
    // Shader names the backend knows: "Unlit" (colour x texture x vertex colour),
    // "Lit" (one directional light + ambient, plus emission), "Planet" (lit with a
    // quick falloff into the night side and the colour "_RimColor" glowing along the
    // limb), "Sky" (the star-layer sky dome), "Stars" (points with a soft round
    // falloff). Unknown names draw as "Unlit".
    explicit Material(std::string shader = "Unlit", Color color = Color::white());
    // A copy (a renderer's own instance of a shared material).
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    std::string shader;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    // Within a blend class, lower values draw first (the sky uses -1000).
    int renderQueue = 0;

    std::shared_ptr<Texture> mainTexture;  // none: white
    Vec2 mainTextureOffset{0, 0};          // UV offset, texture widths (scrolling textures)
    Vec2 mainTextureScale{1, 1};           // UV tiling

    Color color() const { return getColor(kColor); }
    void setColor(Color c) { setColor(kColor, c); }
    Color emissionColor() const { return getColor(kEmissionColor); }
    void setEmissionColor(Color c) { setColor(kEmissionColor, c); }

    // Properties by name or by id (propertyId(name), stable for the process).
    static int propertyId(std::string_view property);
    static const std::string& propertyName(int id);
    static const int kColor;          // "_Color"
    static const int kEmissionColor;  // "_EmissionColor"

    bool hasFloat(int id) const { return floats_.contains(id); }
    float getFloat(int id) const;  // 0 when never set
    float getFloat(std::string_view property) const { return getFloat(propertyId(property)); }
    void setFloat(int id, float value) { floats_[id] = value; }
    void setFloat(std::string_view property, float value) { setFloat(propertyId(property), value); }

    bool hasColor(int id) const { return colors_.contains(id); }
    // _Color defaults to white, _EmissionColor and everything else to black.
    Color getColor(int id) const;
    Color getColor(std::string_view property) const { return getColor(propertyId(property)); }
    void setColor(int id, Color c) { colors_[id] = c; }
    void setColor(std::string_view property, Color c) { setColor(propertyId(property), c); }

    void enableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void disableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
    bool isKeywordEnabled(std::string_view keyword) const {
        return keywords_.contains(std::string(keyword));
    }
    const std::set<std::string>& keywords() const { return keywords_; }

    const std::map<int, float>& floats() const { return floats_; }
    const std::map<int, Color>& colors() const { return colors_; }

private:
    std::map<int, float> floats_;
    std::map<int, Color> colors_;
    std::set<std::string> keywords_;
};

}  // namespace engine
