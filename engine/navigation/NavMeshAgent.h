#pragma once
// A character that walks the navigation mesh, simulated by the crowd of the active mesh.
//
// Enabling the agent places it at the mesh point nearest its transform (within about its
// height); disabling takes it out of the crowd. The crowd advances once per frame after
// Update, before animators and LateUpdate, by Time::deltaTime: Update code that sets a
// destination sees the agent respond in the same frame, and cameras and animators read the
// moved transform. With updatePosition the agent writes its transform's position (a
// kinematic body follows the transform); moving the transform from game code teleports the
// agent to the nearest mesh point. With updateRotation it turns toward its velocity at
// angularSpeed degrees per second.
#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMesh.h"

namespace sc {

namespace detail {
class NavWorld;
}

class NavMeshAgent : public Behaviour {
  SC_OBJECT(NavMeshAgent, Behaviour)

  float speed = 3.5f;
  float angularSpeed = 120.0f;
  float acceleration = 8.0f;
  // The agent stops once it is this close to its destination along its path.
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  // Slow down so as to stop at the stopping distance; without it the agent brakes only once
  // it is there and overshoots by what its acceleration allows.
  bool autoBraking = true;
  bool updatePosition = true;
  bool updateRotation = true;
  int areaMask = NavMesh::AllAreas;

  static void Reflect(Reflector<NavMeshAgent>& r) {
    r.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
  }

  // The point the agent heads for: the mesh point nearest the requested destination.
  Vector3 destination() const { return destination_; }
  void destination(const Vector3& target) { SetDestination(target); }
  // Plans a path to the mesh point nearest `target`. False when the agent is not on the mesh
  // (logged as an error) or no mesh point lies near the target.
  bool SetDestination(const Vector3& target);

  // A stopped agent brakes and waits on its path; clearing the flag resumes the path.
  bool isStopped() const { return isStopped_; }
  void isStopped(bool stopped) { isStopped_ = stopped; }

  Vector3 velocity() const;
  // Distance along the path to the destination; 0 without a destination, infinity while the
  // path is still being planned.
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // The simulated position (equal to the transform's with updatePosition).
  Vector3 nextPosition() const;

  // Moves the agent to the mesh point nearest `position` and drops its path.
  bool Warp(const Vector3& position);
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::NavWorld;

  Vector3 destination_;
  int crowdIndex_ = -1;
  bool isStopped_ = false;
  bool wantsPath_ = false;  // a destination is set and not yet reached
  bool arrived_ = false;
  bool registered_ = false;
  bool wrote_ = false;  // lastWritten_ and writtenStamp_ describe our last transform write
  Vector3 lastWritten_;
  uint64_t writtenStamp_ = 0;
};

}  // namespace sc
