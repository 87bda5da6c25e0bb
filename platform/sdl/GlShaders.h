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
out vec3 vWorld;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
    gl_PointSize = uPointSize;
}
)";

// Colour x texture x vertex colour, optionally lit by one directional light,
// plus emission. LIGHTING 2 lights a planet: a night side that falls off quickly past a
// narrow twilight, and an atmosphere glowing along the limb (brightest on the day
// side) in the rim colour. One program per lighting and per textured or not: a
// software GL runs every branch of a shader for every pixel, so each material pays
// only for what it uses. Prefixed with the #version line and the three #defines.
// TRUE_SPHERE 1 draws engine::Mesh::sphere as the sphere itself, over a square that holds its
// outline (kTrueSphereVertex): each pixel follows its ray to the surface and finds there the
// normal, the point and the UV the mesh has, and the depth. One square in place of hundreds of
// facets: a software rasteriser sets up every triangle, and shades each 4x4 block along every
// edge once for each triangle there, which on a planet costs more than its pixels.
inline constexpr const char* kMeshFragmentBody = R"(
precision highp float;
#if TRUE_SPHERE
in vec3 vOnSquare;          // world space
uniform vec3 uCentre;       // the sphere's, world space
uniform float uRadius;      // world units
uniform mat3 uToMesh;       // world directions to the mesh's own
uniform vec4 uUvTransform;  // xy scale, zw offset
uniform mat4 uViewProjection;
vec3 vNormal;
vec2 vUv;
vec2 vUvDx, vUvDy;          // how the UV changes to the next pixel right and up
const vec4 vColor = vec4(1.0);
vec3 vWorld;
#else
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
#endif
uniform vec4 uColor;        // straight alpha
uniform vec3 uEmission;
uniform sampler2D uTexture; // premultiplied
uniform vec3 uToLight;      // unit, world space, towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;    // world space
uniform vec3 uRim;          // the planet's atmosphere
out vec4 fragColor;
#if TRUE_SPHERE
// False where the pixel's ray passes the sphere by. Everything is worked out either way (for
// a ray that passes by, at the outline), so that the UV's changes between neighbouring
// pixels hold at the outline too.
bool traceSphere() {
    vec3 ray = normalize(vOnSquare - uCameraPos);
    vec3 fromCentre = uCameraPos - uCentre;
    float along = dot(fromCentre, ray);
    float h = along * along - (dot(fromCentre, fromCentre) - uRadius * uRadius);
    vWorld = uCameraPos + ray * (-along - sqrt(max(h, 0.0)));
    vNormal = (vWorld - uCentre) / uRadius;
    // engine::Mesh::sphere's UVs: u once round from -z towards -x, v from the south pole.
    vec3 p = normalize(uToMesh * vNormal);
    float u = atan(-p.x, -p.z) * 0.15915494;
    vec2 uv = vec2(u < 0.0 ? u + 1.0 : u, acos(clamp(-p.y, -1.0, 1.0)) * 0.31830989);
    // Where u jumps from 1 back to 0, its change comes from a copy that jumps half way round.
    vec2 dx = dFdx(uv), dy = dFdy(uv);
    float seamless = fract(uv.x + 0.5);
    float sdx = dFdx(seamless), sdy = dFdy(seamless);
    if (abs(sdx) < abs(dx.x)) dx.x = sdx;
    if (abs(sdy) < abs(dy.x)) dy.x = sdy;
    // Round a pole u turns fast over little of the surface: counted in full it would pick the
    // picture's smallest copy there, a dot of its average colour. The mesh's first ring of
    // facets bounds it much the same.
    float aroundPole = min(1.0, length(p.xz) * 8.0);
    dx.x *= aroundPole;
    dy.x *= aroundPole;
    vUv = uv * uUvTransform.xy + uUvTransform.zw;
    vUvDx = dx * uUvTransform.xy;
    vUvDy = dy * uUvTransform.xy;
    vec4 clip = uViewProjection * vec4(vWorld, 1.0);
    gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
    return h >= 0.0;
}
#endif
void main() {
#if TRUE_SPHERE
    if (!traceSphere()) discard;
#endif
    vec4 base = uColor * vColor;
#if TEXTURED
#if TRUE_SPHERE
    vec4 tex = textureGrad(uTexture, vUv, vUvDx, vUvDy);
#else
    vec4 tex = texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb * tex.rgb;
#else
    // The white texture's texel, exactly.
    vec3 rgb = base.rgb;
#endif
#if LIGHTING != 0
    float len = length(vNormal);
    vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    float toLight = dot(n, uToLight);
#endif
#if LIGHTING == 1
    rgb *= uAmbient + uLightColor * max(toLight, 0.0);
#elif LIGHTING == 2
    float day = smoothstep(-0.12, 0.45, toLight);
    rgb *= uAmbient * 0.35 + uLightColor * day * (0.75 + 0.25 * max(toLight, 0.0));
    vec3 toEye = normalize(uCameraPos - vWorld);
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float limb = edge * edge * edge;
    rgb += uRim * limb * (0.15 + 0.85 * smoothstep(-0.35, 0.4, toLight));
#endif
#if TEXTURED
    rgb += uEmission * tex.a;
    fragColor = vec4(rgb * base.a, base.a * tex.a);
#else
    rgb += uEmission;
    fragColor = vec4(rgb * base.a, base.a);
#endif
}
)";

// The square a true sphere is traced over (TRUE_SPHERE above): about the centre, across the
// line from the camera, wide enough to hold the sphere's outline as the camera sees it.
inline constexpr const char* kTrueSphereVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aCorner;  // -1 or 1 each way
uniform vec3 uCentre;
uniform vec3 uAcross;  // world space, from the centre to the square's side
uniform vec3 uUpward;  // and to its top
uniform mat4 uViewProjection;
out vec3 vOnSquare;
void main() {
    vOnSquare = uCentre + aCorner.x * uAcross + aCorner.y * uUpward;
    gl_Position = uViewProjection * vec4(vOnSquare, 1.0);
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
// view direction and draws the gradient. The stars come after it as points.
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
in vec3 vDirection;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uTint;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 sky = d.y >= 0.0 ? mix(uHorizonColor, uTopColor, smoothstep(0.0, 0.7, d.y))
                          : mix(uHorizonColor, uGroundColor, smoothstep(0.0, 0.25, -d.y));
    fragColor = vec4(sky * uTint, 1.0);
}
)";

// The sky's stars, added over the gradient: up to three layers, turned by _Rotation about the
// vertical axis. Space is cut into cubes of 1/scale; some cubes hold a star, and a view ray
// lights up where it passes close to its cube's star. The stars near the sphere the rays
// sweep are found once (see SkyStars) and drawn as points, each covering the disc where
// rays pass close enough; every pixel of the disc works out its own ray exactly.
inline constexpr const char* kSkyStarsVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aStar;  // the star, in its layer's cube units
layout(location = 1) in vec2 aInfo;  // the layer's scale; the star's brightness
uniform mat4 uViewProjection;        // rotation-only view
uniform float uRotation;             // radians about +y
uniform float uRadius;               // how close a ray must pass, in cube units
uniform float uPixelsPerRadian;      // at the centre of the view
uniform int uAtFarPlane;             // 1: at the far plane, behind whatever has been drawn
flat out vec3 vStar;
flat out vec2 vInfo;
void main() {
    float c = cos(uRotation), s = sin(uRotation);
    vec3 t = normalize(aStar);
    vec3 d = vec3(c * t.x + s * t.z, t.y, c * t.z - s * t.x);  // back from the turned sky
    vec4 clip = uViewProjection * vec4(d, 1.0);
    float scale = aInfo.x;
    float h = length(aStar) - scale;  // how far the star lies off the rays' sphere
    float reach = sqrt(max(uRadius * uRadius - h * h, 0.0)) / scale;
    // Away from the centre of the view the same angle covers more pixels (1 / w^2).
    float w = max(clip.w, 0.05);
    gl_PointSize = 2.0 * reach * uPixelsPerRadian / (w * w) + 3.0;
    // Only the depth moves, and only for a star the near and far planes keep, so the same
    // stars are drawn either way.
    if (uAtFarPlane == 1 && abs(clip.z) <= clip.w) clip.z = clip.w;
    gl_Position = clip;
    vStar = aStar;
    vInfo = aInfo;
}
)";

inline constexpr const char* kSkyStarsFragment = R"(#version 300 es
precision highp float;
flat in vec3 vStar;
flat in vec2 vInfo;
uniform mat4 uInverseViewProjection;  // rotation-only view
uniform vec4 uViewport;               // x, y, width, height of the camera's pixels
uniform float uRotation;
uniform float uRadius;
uniform vec3 uColor;  // the layer's colour with the sky's brightness and tint
out vec4 fragColor;
void main() {
    vec2 ndc = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w);
    float c = cos(uRotation), s = sin(uRotation);
    vec3 turned = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
    float glow = max(0.0, 1.0 - length(turned * vInfo.x - vStar) / uRadius);
    float fade = smoothstep(-0.05, 0.12, d.y);  // stars thin out towards the horizon
    fragColor = vec4(uColor * (glow * glow * vInfo.y * fade), 0.0);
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

// Also the screen UI layer over the frame, its quads white: its texels as they are.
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
