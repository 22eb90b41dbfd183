#pragma once
// The animator parameters the game's code sets. Each component type that sets some declares
// them at registration (TypeBuilder::Drives), and the check refuses a controller that lacks one
// its object's components set, or that declares one nothing sets: a renamed parameter fails
// loudly instead of leaving an animation that never plays.

namespace game::params {

inline constexpr char kRun[] = "Run";                // bool: a melee enemy chases
inline constexpr char kWalk[] = "Walk";              // bool: the boss walks
inline constexpr char kAttack[] = "Attack";          // trigger: a strike, or the chain's leap
inline constexpr char kShoot[] = "Shoot";            // trigger: a ranged enemy fires
inline constexpr char kTakeDamage[] = "TakeDamage";  // trigger: an enemy takes a blow
inline constexpr char kIsGrounded[] = "isGrounded";  // bool: the hero stands on ground
inline constexpr char kCut[] = "Cut";                // trigger: the hero's cut

}  // namespace game::params
