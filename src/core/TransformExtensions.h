// Transform helpers offered to scripts: position and scale from three numbers, and child lookup
// by path (direct children only, inactive ones included) or by name (the whole subtree).
#pragma once

#include <string>
#include <string_view>

#include "kesto/scene/Transform.h"

namespace Corvath {

class TransformExtensions {
 public:
  static void SetPosition(KestoEngine::Transform* transform, float x, float y, float z);
  static void SetLocalPosition(KestoEngine::Transform* transform, float x, float y, float z);
  static void SetLocalScale(KestoEngine::Transform* transform, float x, float y, float z);
  // The names from the root down to the transform, joined by "/"; throws
  // NullReferenceException for a missing transform.
  static std::string GetHierarchyName(KestoEngine::Transform* transform);

  // The empty path is the transform itself. Otherwise the path is split at every "/" (empty
  // pieces count) and each piece names a direct child of the one before; null at the first
  // piece without such a child.
  static KestoEngine::Transform* FindHard(KestoEngine::Transform* transform, std::string_view path);
  // Depth first, the transform itself first, then each child's subtree in child order: the
  // first whose name equals one of the names; null when none does.
  static KestoEngine::Transform* FindByName(KestoEngine::Transform* transform,
                                            std::string_view name);
  static KestoEngine::Transform* FindByName(KestoEngine::Transform* transform,
                                            std::string_view name1, std::string_view name2);
  static KestoEngine::Transform* FindByName(KestoEngine::Transform* transform,
                                            std::string_view name1, std::string_view name2,
                                            std::string_view name3);
};

}  // namespace Corvath
