/*
 * Finds clips by name, giving the first match or null, and builds the slash-joined node paths that
 * animation tracks use.
 */
#include "platform/anim/model_asset.h"

#include <algorithm>

namespace engine::anim {

AnimationClipPtr ModelAsset::FindClip(const std::string& clipName) const {
  for (const AnimationClipPtr& c : clips)
    if (c->name == clipName) return c;
  return nullptr;
}

std::string ModelAsset::NodePath(int node) const {
  std::string nodePath;
  int n = node;
  int guard = 0;
  // The step count is capped at the number of nodes, so a cycle of parents ends here and then
  // fails the root test below.
  while (n >= 0 && guard++ < static_cast<int>(nodes.size())) {
    nodePath = nodePath.empty() ? nodes[n].name : nodes[n].name + "/" + nodePath;
    if (nodes[n].parent < 0) break;
    n = nodes[n].parent;
  }
  if (std::find(roots.begin(), roots.end(), n) == roots.end()) return "";
  return nodePath;
}

}  // namespace engine::anim
