#pragma once
// What `kestrune check` asks of joints beyond reading them: a body on each side and limits a
// joint can hold, so a ragdoll that would fall apart or snap fails the check instead of play.

namespace engine {

class Object;
struct ContentError;

/// Every joint on the object. False with the component, the field and the reason in `error`.
bool CheckObjectJoints(Object& object, ContentError& error);

/// The checks `kestrune check` runs on every object: its assets, then its joints.
bool CheckObjectContent(Object& object, ContentError& error);

}  // namespace engine
