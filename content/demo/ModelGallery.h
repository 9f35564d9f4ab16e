#pragma once
// "ModelGallery": a scaffolding scene (reached with --scene ModelGallery) that stands every
// committed model on one lawn, a row per kind (bosses, player bodies, catalogue robots,
// enemies, people and creatures, traffic and race cars), each playing its clips one after
// another; wheels and rotors turn. "ModelGallery.<Row>" (for example ModelGallery.Bosses)
// shows one row close up.
namespace sc::content {

inline constexpr const char* kModelGalleryScene = "ModelGallery";

void RegisterModelGallery();

}  // namespace sc::content
