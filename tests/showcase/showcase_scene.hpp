#pragma once

namespace engine {
class Scene;
}

namespace showcase {

// One scene with a piece of every engine part: hinged and welded boxes, a trigger, a textured
// mesh, a second camera turned upside down, and a canvas with a button, a scroll view and
// Japanese text. A drag anywhere draws its line and is counted.
void BuildShowcase(engine::Scene& scene);

}  // namespace showcase
