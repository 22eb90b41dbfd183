/*
 * Describes the designer fields of the two navigation components to the reflection system. Each
 * component gets a builder that takes a name and a description, then one Field call per exposed
 * member, and ends with Register. Field pairs a text name with a member pointer.
 */
#include "platform/core/reflection.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_system.h"

namespace engine {

void RegisterNavTypes() {
  // The bracketed limits are part of the description text. For NavSurface, ValidSettings tests the
  // numeric ones when a mesh is built, so a limit changed in one place must be changed in the
  // other.
  TypeBuilder<NavSurface>("NavSurface",
                          "Builds the level's navigation mesh from the meshes on its layers.")
      .Field("layers", &NavSurface::layers, "Layers whose meshes are walkable ground.")
      .Field("agentRadius", &NavSurface::agentRadius, "Clearance from walls and edges. [>= 0] [wu]")
      .Field("agentHeight", &NavSurface::agentHeight, "Headroom an agent needs. [> 0] [wu]")
      .Field("agentMaxClimb", &NavSurface::agentMaxClimb,
             "Highest step walked without a ramp. [>= 0] [wu]")
      .Field("agentMaxSlope", &NavSurface::agentMaxSlope,
             "Steepest walkable slope. [0 < value < 90] [degrees]")
      .Field("cellSize", &NavSurface::cellSize,
             "Voxel size across the ground; agentRadius / 2 is good. [> 0] [wu]")
      .Field("cellHeight", &NavSurface::cellHeight, "Voxel size vertically. [> 0] [wu]")
      .Register();
  // Renaming a member breaks the build here until its pointer is updated, but the name string
  // beside it does not follow and has to be changed by hand.
  TypeBuilder<NavAgent>("NavAgent", "Walks its object along paths on the navigation mesh.")
      .Field("speed", &NavAgent::speed, "Top speed. [>= 0] [wu/s]")
      .Field("acceleration", &NavAgent::acceleration, "Speeding up and braking. [>= 0] [wu/s^2]")
      .Field("angularSpeed", &NavAgent::angularSpeed,
             "Turn rate toward the walking direction. [>= 0] [deg/s]")
      .Field("stoppingDistance", &NavAgent::stoppingDistance,
             "Stops this far before the destination, along the path. [>= 0] [wu]")
      .Field("radius", &NavAgent::radius, "Size for keeping agents apart. [> 0] [wu]")
      .Field("height", &NavAgent::height, "[> 0] [wu]")
      .Field("updatePosition", &NavAgent::updatePosition,
             "The agent moves its object; when off, only its simulated position advances.")
      .Field("updateRotation", &NavAgent::updateRotation,
             "The agent turns its object about y toward its velocity.")
      .Register();
}

}  // namespace engine
