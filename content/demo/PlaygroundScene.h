#pragma once
// The packages' playground: a car driven by an AI driver round a course, a walking robot and a
// turret firing at a target. The desktop app opens it as its first scene.
namespace sc::content {

// Registers the scene "Playground" (and nothing else). Safe to call more than once.
void RegisterPlayground();

}  // namespace sc::content
