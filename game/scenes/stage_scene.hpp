#pragma once

#include <string>

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace game {

struct StageFile;

// Where the built-in stage files lie: "stages" in the content folder.
std::string StageFolder();

// Project physics for stages: gravity and which placed-object layers meet. Every stage scene
// sets it, so a stage plays the same whatever ran before it.
void ConfigureStagePhysics();

// Builds a stage scene in the scene being built: the main camera, "Canvas", the guide template,
// the bottom edge, the background, the stage play manager and the stage's objects under the
// placed-objects root, with every rod joined to the pivots and motor axles it covers.
// A player's stage is built the same way, without the way on to a next stage it does not have.
enum class StageKind { BuiltIn, PlayerMade };
void BuildStageScene(const StageFile& file, StageKind kind = StageKind::BuiltIn);

// What every stage scene and the editor stand on: the stage physics, the main camera and its
// presets, "Canvas", the background and the bottom edge; returns the guide template, hidden.
engine::GameObject* BuildStageBase();

// Registers the scenes "1" … "120" that have a file in the stage folder; returns how many.
int RegisterStageScenes(engine::Runtime& runtime);

}  // namespace game
