#pragma once
// The opening cutscenes of a first run, staged in the desert: the road to the city and the
// machine waking by its crashed transporter; the ground shaking and the Kick Master coming
// over the mesa; the strike that tears the machine apart, and the call to rebuild it part by
// part. Three timelines (cuts and camera moves, actors shown and moved and animated, captions,
// signals for the sky, the camera shake and the logged beats), played in order by a
// CutsceneManager that then loads the main menu's assembly walkthrough.
namespace sc {
class CutsceneManager;
}

namespace sc::content {
struct DesertScreen;
}

namespace sc::content::desert {

struct DesertInfo;

// The length of each timeline, in seconds, in playing order.
inline constexpr float kOpeningLengths[] = {10.f, 10.f, 9.f};

CutsceneManager* BuildOpening(const DesertInfo& world, const DesertScreen& screen);

}  // namespace sc::content::desert
