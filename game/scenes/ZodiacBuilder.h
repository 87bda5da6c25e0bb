#pragma once
// The constellations of the Main scene's sky: each one's stars and the lines
// joining them, drawn from approximate real star positions, in three looks
// (the projection's intro, the idle sky, the highlight), with their animators,
// the two cameras of the projection show and the wiring of its ZodiacObjCtrl.

#include <string>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace lumenhall {

class ZodiacObjCtrl;

// Builds the hidden constellation `zodiacId` under `container`, which is also
// the clock of its disappear/reappear cycle. Ids without a drawn figure get a
// small generic one.
ZodiacObjCtrl& buildZodiacObj(engine::Scene& scene, engine::Object& container,
                              const std::string& zodiacId);

}  // namespace lumenhall
