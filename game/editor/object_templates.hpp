#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Collision layers of placed objects. Front and back shapes pass through each other; the balls
// (layer 0) and scenery meet both.
constexpr int kFrontLayer = 9;
constexpr int kBackLayer = 10;
// Static scenery: left as it is in play, never cut.
constexpr int kSceneryLayer = 30;

// Which of the placed-objects root's three containers an object goes under; in this order.
enum class TemplateContainer { Balls, Axes, PhysicsObjects };

// The shapes that hold the objects they overlap when play starts: the pivot and the motor axle.
constexpr bool JoinsOverlappingShapes(int shapeIndex) {
    return shapeIndex == 0 || shapeIndex == 1;
}

bool HasObjectTemplate(int shapeIndex);
// The template's picture and name, for the palette; empty for an index without a template.
const char* TemplateArt(int shapeIndex);
const char* TemplateName(int shapeIndex);
TemplateContainer ContainerOf(int shapeIndex);

// A new object from the template for the shape index, under parent, at its local origin with the
// template's rotation and scale, on the template's collision layer. Null for an index without a
// template. Mass is the template's for a weight of 1.
engine::GameObject* InstantiateShapeOf(int shapeIndex, engine::Transform* parent);

// Gives every rod under shapes the pivots and motor axles under axes whose centre it covers and
// whose layer it meets; its RodScript joins them when it makes its joints.
void JoinRodsToAxles(engine::Transform& axes, engine::Transform& shapes);

// The template's mass for a weight of 1; 0 for an index without a template.
float TemplateMass(int shapeIndex);

}  // namespace game
