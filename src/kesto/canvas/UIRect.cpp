/*
 * Keeps a transform's local position in step with five stored layout values and derives sizes and
 * corners from them on demand. Most setters store a value and call Apply, which moves the
 * transform, bumps the version, tells the object's UI components and then applies each child
 * rectangle, so a change runs down the whole subtree. Writes to the local position go the other
 * way, through LocalPositionSet, back into the anchored position. A single global hook carries
 * layout changes out to the layout system.
 */
#include "kesto/canvas/UIRect.h"

#include "kesto/canvas/LayoutElementInterface.h"
#include "kesto/canvas/UIBehaviour.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(UIRect)
KESTO_DEFINE_TYPE(UIBehaviour)

namespace {
LayoutDirtyHook& Hook() {
  static LayoutDirtyHook hook = nullptr;
  return hook;
}
}  // namespace

void SetLayoutDirtyHook(LayoutDirtyHook hook) { Hook() = hook; }
void MarkLayoutDirty(UIRect* rect) {
  // Without a hook set, or with a null rectangle, the notice is dropped.
  if (Hook() && rect) Hook()(rect);
}

UIRect* UIBehaviour::GetUIRect() const { return As<UIRect>(GetTransform()); }

void UIRect::Describe(Fields<UIRect>& fields) {
  fields.Add("anchorMin", &UIRect::anchorMin_, "lower-left anchor as a fraction of the parent, 0-1")
      .Add("anchorMax", &UIRect::anchorMax_, "upper-right anchor as a fraction of the parent, 0-1")
      .Add("anchoredPosition", &UIRect::anchoredPosition_,
           "pivot offset from the anchors, in pixels")
      .Add("sizeDelta", &UIRect::sizeDelta_, "size beyond the anchors' span, in pixels")
      .Add("pivot", &UIRect::pivot_, "the point it is placed and turned around, 0-1 of its size");
}

UIRect* UIRect::ParentUIRect() const { return As<UIRect>(GetParent()); }

Rect UIRect::ParentRect() const {
  UIRect* p = ParentUIRect();
  return p ? p->GetRect() : Rect();
}

// Parent width 800, anchors 0.25 and 0.75 and a delta of -20 give 800 * 0.5 - 20 = 380. The
// parent's size is worked out the same way, so each call climbs the chain of UI parents; with no
// UI parent the size is the delta alone.
Vector2 UIRect::Size() const {
  Rect p = ParentRect();
  return p.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect UIRect::GetRect() const {
  Vector2 size = Size();
  // Placing the corner at minus pivot times size puts the pivot at the origin: width 100 and pivot
  // 0.5 run from -50 to 50.
  return Rect(-pivot_ * size, size);
}

Vector2 UIRect::AnchorReference(const Rect& parent) const {
  Vector2 lo = parent.Min() + parent.Size() * anchorMin_;
  Vector2 hi = parent.Min() + parent.Size() * anchorMax_;
  // For a parent spanning -400 to 400 and anchors 0.25 and 0.75, lo is -200 and hi 200, so pivot
  // 0.5 gives 0 and pivot 1 gives 200.
  return lo + (hi - lo) * pivot_;
}

Vector3 UIRect::AnchoredPosition3D() const {
  return {anchoredPosition_.x, anchoredPosition_.y, LocalPosition().z};
}

void UIRect::SetAnchoredPosition3D(Vector3 v) {
  anchoredPosition_ = Vector2(v);
  SetLocalPositionOnly(Vector3(AnchorReference(ParentRect()) + anchoredPosition_, v.z));
  ++rectVersion_;
}

void UIRect::SyncPosition() {
  Vector2 p = AnchorReference(ParentRect()) + anchoredPosition_;
  const Vector3& now = LocalPosition();
  // Only x and y belong to the layout; z is carried over as it stands.
  if (now.x != p.x || now.y != p.y) SetLocalPositionOnly(Vector3(p, now.z));
}

// Components hear first, then children are applied, which repeats this for their own subtrees.
// Both loops go by index and read the size afresh, as a callback may change the lists.
void UIRect::Changed() {
  ++rectVersion_;
  if (SceneObject* o = OwnerOrNull()) {
    for (size_t i = 0; i < o->Components().size(); ++i)
      if (auto* b = As<UIBehaviour>(o->Components()[i].get()))
        if (b->IsActiveAndEnabled()) b->OnRectDimensionsChange();
    for (size_t i = 0; i < o->Children().size(); ++i)
      if (auto* child = As<UIRect>(o->Children()[i]->GetTransform())) child->Apply();
  }
}

void UIRect::Apply() {
  SyncPosition();
  Changed();
}

void UIRect::OnCreate() {
  lastParent_ = ParentUIRect();
  Apply();
}

void UIRect::ParentChanged() {
  // The old parent lost a child and the new one gained one: both may lay out again.
  if (UIRect* old = lastParent_.TryGet()) MarkLayoutDirty(old);
  // The handle must be replaced only after the old parent was marked, as ParentUIRect already
  // answers with the new one.
  lastParent_ = ParentUIRect();
  Apply();
  MarkLayoutDirty(this);
}

void UIRect::LocalPositionSet() {
  // The inverse of SyncPosition. Without it the next Apply would pull the rectangle back to its
  // former anchored position.
  anchoredPosition_ = Vector2(LocalPosition()) - AnchorReference(ParentRect());
  ++rectVersion_;
}

void UIRect::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Apply();
}
void UIRect::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Apply();
}
void UIRect::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  // Moving changes neither the size nor the local rectangle that children are anchored to, so
  // components and children are not told.
  SyncPosition();
  ++rectVersion_;
}
void UIRect::SetSizeDelta(Vector2 v) {
  // Setting the same size again ends here, so a layout that repeats its result does not mark
  // itself dirty once more.
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Apply();
  MarkLayoutDirty(this);
}

void UIRect::SetPivot(Vector2 v) {
  pivot_ = v;
  Apply();
}

Vector2 UIRect::OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vector2 UIRect::OffsetMax() const {
  return anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_);
}

// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, delta 100 and
// position 0 the offsets are -50 and 50; setting -30 gives d 20, delta 80 and position 10, hence
// -30 and 50.
void UIRect::SetOffsetMin(Vector2 v) {
  Vector2 d = v - OffsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += d * (Vector2(1.0f) - pivot_);
  Apply();
}

void UIRect::SetOffsetMax(Vector2 v) {
  Vector2 d = v - OffsetMax();
  sizeDelta_ += d;
  // The lower-left offset stays put, because the position grows by exactly what the larger delta
  // times the pivot takes away.
  anchoredPosition_ += d * pivot_;
  Apply();
}

void UIRect::GetLocalCorners(std::array<Vector3, 4>& out) const {
  Rect r = GetRect();
  out[0] = {r.x, r.y, 0};
  out[1] = {r.x, r.YMax(), 0};
  out[2] = {r.XMax(), r.YMax(), 0};
  out[3] = {r.XMax(), r.y, 0};
}

void UIRect::GetWorldCorners(std::array<Vector3, 4>& out) {
  GetLocalCorners(out);
  const glm::mat4& m = LocalToWorld();
  for (Vector3& c : out) c = Vector3(m * glm::vec4(c, 1.0f));
}

void UIRect::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Vector2 parentSize = ParentRect().Size();
  // Solves the size formula for the delta: size 300 in a parent of 800 with anchors 0 and 1 needs
  // 300 - 800 = -500.
  sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  Apply();
}

void UIRect::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  float p = pivot_[axis];
  // The position is that of the pivot, not of the edge. Right edge, inset 10, size 100 and pivot
  // 0.5 give -10 - 50 = -60, which puts the rectangle's right side 10 inside the parent's.
  anchoredPosition_[axis] = end ? -inset - size * (1.0f - p) : inset + size * p;
  Apply();
}

}  // namespace KestoEngine
