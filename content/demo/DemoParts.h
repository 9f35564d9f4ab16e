#pragma once
// The pieces of the demo scene (content/Demo*.cpp). The demo stands in for the game's scenes
// until they exist: a small city block with physics bodies, a car on the vehicle package, a
// robot on the character package with a gun and target crates, a UI panel and the touch
// controls.
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace sc {
class GameObject;
class Text;
class Transform;
}  // namespace sc

namespace sc::content::demo {

// Unit meshes shared by every demo object: a cube of side 1 and a sphere of diameter 1, both
// centred on the origin.
MeshPtr CubeMesh();
MeshPtr SphereMesh();
MaterialPtr MakeMaterial(const char* name, Color color);

// An object with a mesh renderer; `collider` adds a matching box or sphere collider.
GameObject* MakeShape(const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                      Vector3 position, Vector3 scale, Transform* parent, bool collider);

// Generated sounds: the car's engine (a loop), a UI click and the boost (one-shots).
AudioClipPtr HumClip();
AudioClipPtr ClickClip();
AudioClipPtr BoostClip();

// The world: ground, buildings, light, sky and fog, and the director that drops bodies.
void BuildWorld();
// The car, the robot with its gun, the target crates, the pilot that switches between the two
// bodies and the cameras that follow them. Returns the pilot's object.
GameObject* BuildActors();
// Names the labels where the pilot says which body is in use and what FIRE1 does with it.
void SetPilotStatus(GameObject* pilot, Text* status, Text* hint);
// The UI panel (label, button, slider), the status line, the joystick and the two touch
// buttons. `pilot` receives the slider's value.
void BuildUi(GameObject* pilot);

}  // namespace sc::content::demo
