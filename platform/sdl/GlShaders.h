#pragma once
// GLSL ES 3.00 sources of the renderer's programs. Everything is highp so that
// pictures come out the same on every GL flavour (screenshots are compared).
// Every program writes premultiplied alpha: the renderer blends with
// (ONE, ONE_MINUS_SRC_ALPHA) for "over" and (ONE, ONE) for additive.

namespace platform::shaders {

// Meshes: "Unlit", "Lit" and "Stars" share this vertex stage.
inline constexpr const char* kMeshVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy scale, zw offset
uniform float uPointSize;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
    gl_PointSize = uPointSize;
}
)";

// Colour x texture x vertex colour, optionally lit by one directional light,
// plus emission.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;        // straight alpha
uniform vec3 uEmission;
uniform sampler2D uTexture; // premultiplied
uniform int uLit;
uniform vec3 uToLight;      // unit, world space, towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    vec4 tex = texture(uTexture, vUv);
    vec3 rgb = base.rgb * tex.rgb;
    if (uLit == 1) {
        float len = length(vNormal);
        vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
        rgb *= uAmbient + uLightColor * max(dot(n, uToLight), 0.0);
    }
    rgb += uEmission * tex.a;
    fragColor = vec4(rgb * base.a, base.a * tex.a);
}
)";

// Points with a soft round falloff (star fields, sparkles).
inline constexpr const char* kStarsFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
    float d = length(gl_PointCoord - vec2(0.5)) * 2.0;
    float falloff = 1.0 - smoothstep(0.0, 1.0, d);
    vec4 c = uColor * vColor;
    float a = c.a * falloff * falloff;
    fragColor = vec4((c.rgb + uEmission) * a, a);
}
)";

// The sky: a full-screen triangle behind everything; each pixel looks up its
// view direction and draws a gradient and up to three procedural star layers
// turned by _Rotation about the vertical axis.
inline constexpr const char* kSkyVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseViewProjection;  // rotation-only view
out vec3 vDirection;
void main() {
    vec4 far = uInverseViewProjection * vec4(aCorner, 1.0, 1.0);
    vDirection = far.xyz / far.w;
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
precision highp int;
in vec3 vDirection;
uniform float uRotation;  // radians about +y
uniform vec3 uLayers;     // 1 for each lit star layer
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform float uStarBrightness;
uniform vec3 uTint;
out vec4 fragColor;

// Three well-mixed numbers in 0..1 from a cell of the star grid.
vec3 cellRandom(ivec3 cell, uint salt) {
    uvec3 v = uvec3(cell) * uvec3(1664525u, 22695477u, 1103515245u) + salt;
    v.x += v.y * v.z; v.y += v.z * v.x; v.z += v.x * v.y;
    v ^= v >> 16u;
    v.x += v.y * v.z; v.y += v.z * v.x; v.z += v.x * v.y;
    return vec3(v & 0xffffu) / 65535.0;
}

// One layer: space is cut into cubes of 1/scale; some cubes hold a star, and a
// pixel is lit by its cube's star when the view ray passes close to it.
float starLayer(vec3 dir, float scale, float density, float radius, uint salt) {
    vec3 p = dir * scale;
    ivec3 cell = ivec3(floor(p));
    vec3 r = cellRandom(cell, salt);
    if (r.x > density) return 0.0;
    vec3 star = vec3(cell) + 0.25 + 0.5 * cellRandom(cell, salt + 7919u);
    float d = length(p - star) / radius;
    float glow = max(0.0, 1.0 - d);
    return glow * glow * (0.45 + 0.55 * r.y);
}

void main() {
    vec3 d = normalize(vDirection);
    float c = cos(uRotation), s = sin(uRotation);
    vec3 turned = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);

    vec3 sky = d.y >= 0.0 ? mix(uHorizonColor, uTopColor, smoothstep(0.0, 0.7, d.y))
                          : mix(uHorizonColor, uGroundColor, smoothstep(0.0, 0.25, -d.y));
    float fade = smoothstep(-0.05, 0.12, d.y);  // stars thin out towards the horizon
    vec3 stars = vec3(0.0);
    stars += uLayers.x * starLayer(turned, 22.0, 0.55, 0.16, 11u) * vec3(1.00, 0.95, 0.85) * 1.6;
    stars += uLayers.y * starLayer(turned, 48.0, 0.60, 0.15, 23u) * vec3(0.80, 0.88, 1.00) * 1.2;
    stars += uLayers.z * starLayer(turned, 95.0, 0.70, 0.16, 37u) * vec3(0.65, 0.75, 1.00) * 0.9;
    fragColor = vec4((sky + stars * fade * uStarBrightness) * uTint, 1.0);
}
)";

// UI quads: positions already in the space the matrix expects, colours premultiplied.
inline constexpr const char* kUiVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace platform::shaders
