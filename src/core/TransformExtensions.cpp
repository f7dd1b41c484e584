/*
 * Sets transform values from three floats and looks transforms up by object name. FindHard goes
 * down one level per path piece through DirectChild, while the FindByName overloads pass their
 * names to the recursive Search. A null transform goes to ComponentExtensions::FailNull, except in
 * GetHierarchyName, which throws by itself.
 */
#include "core/TransformExtensions.h"

#include "core/ComponentExtensions.h"

#include <initializer_list>

#include "kesto/base/Exceptions.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {
namespace {

using KestoEngine::Transform;

const std::string& NameOf(const Transform* t) { return t->GetSceneObject()->GetName(); }

// Compares whole names, case included. Among siblings of the same name the first in child order
// wins, and FindHard does not come back to try the others when a later piece fails.
Transform* DirectChild(const Transform* parent, std::string_view name) {
  for (int i = 0, n = parent->ChildCount(); i < n; ++i) {
    Transform* child = parent->GetChild(i);
    if (NameOf(child) == name) return child;
  }
  return nullptr;
}

// Tests all names on one transform before going to its children, so the place in the tree decides
// and not the order of the names: with names {B, A}, a parent A is found before its child B.
// Recursion is as deep as the hierarchy.
Transform* Search(Transform* t, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (NameOf(t) == name) return t;
  for (int i = 0, n = t->ChildCount(); i < n; ++i)
    if (Transform* found = Search(t->GetChild(i), names)) return found;
  return nullptr;
}

}  // namespace

void TransformExtensions::SetPosition(Transform* transform, float x, float y, float z) {
  if (!transform) ComponentExtensions::FailNull();
  transform->SetPosition({x, y, z});
}

void TransformExtensions::SetLocalPosition(Transform* transform, float x, float y, float z) {
  if (!transform) ComponentExtensions::FailNull();
  transform->SetLocalPosition({x, y, z});
}

void TransformExtensions::SetLocalScale(Transform* transform, float x, float y, float z) {
  if (!transform) ComponentExtensions::FailNull();
  transform->SetLocalScale({x, y, z});
}

Transform* TransformExtensions::FindHard(Transform* transform, std::string_view path) {
  if (!transform) ComponentExtensions::FailNull();
  Transform* current = transform;
  if (path.empty()) return current;
  for (;;) {
    // For "a/b" slash is 1, so "a" is looked up and two characters are removed. The remaining "b"
    // has no slash, substr with npos takes it whole, and its match is the result.
    const size_t slash = path.find('/');
    current = DirectChild(current, path.substr(0, slash));
    if (!current) return nullptr;
    if (slash == std::string_view::npos) return current;
    path.remove_prefix(slash + 1);
  }
}

Transform* TransformExtensions::FindByName(Transform* transform, std::string_view name) {
  if (!transform) ComponentExtensions::FailNull();
  return Search(transform, {name});
}

Transform* TransformExtensions::FindByName(Transform* transform, std::string_view name1,
                                           std::string_view name2) {
  if (!transform) ComponentExtensions::FailNull();
  return Search(transform, {name1, name2});
}

Transform* TransformExtensions::FindByName(Transform* transform, std::string_view name1,
                                           std::string_view name2, std::string_view name3) {
  if (!transform) ComponentExtensions::FailNull();
  return Search(transform, {name1, name2, name3});
}

// The argument is the lowest transform of the resulting path, not its top.
std::string TransformExtensions::GetHierarchyName(KestoEngine::Transform* root) {
  if (!root) throw KestoEngine::NullReferenceException("the transform is missing");
  std::string name = root->GetSceneObject()->GetName();
  // Climbs and prepends, so C under B under A grows from "C" to "B/C" to "A/B/C".
  for (KestoEngine::Transform* t = root->GetParent(); t; t = t->GetParent())
    name = t->GetSceneObject()->GetName() + "/" + name;
  return name;
}

}  // namespace Corvath
