/*
 * Moves a content rectangle against a view by changing its anchored position, driven by drags, the
 * wheel, listened scrollbars and, in the late update, a spring or inertia. Bounds measures content
 * and view in the view's space, and the edge corrections, normalised positions and scrollbar sizes
 * all come from those two boxes. Beginning a drag stores the two starting points that later drag
 * events measure from. The late update moves the content first, samples the drag velocity second
 * and calls Rebuild last, because Rebuild overwrites the previous position that the sampling
 * subtracts.
 */
#include "kesto//widgets/ScrollRect.h"
#include "kesto/gfx/pipeline/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kesto/base/Time.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(ScrollRect)

namespace {
// How far an elastic edge gives under a pull of `overStretch`, for a view `viewSize` long.
float RubberDelta(float overStretch, float viewSize) {
  // The result grows ever more slowly and stays below viewSize, with the sign of the pull. For a
  // view of 200, a pull of 100 gives (1 - 1 / 1.275) * 200, about 43.
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
         (overStretch < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::Describe(Fields<ScrollRect>& fields) {
  fields.Add("content", &ScrollRect::content, "the rectangle that scrolls")
      .Add("viewport", &ScrollRect::viewport, "the visible area; unset: this object's rectangle")
      .Add("horizontal", &ScrollRect::horizontal, "scrolls sideways")
      .Add("vertical", &ScrollRect::vertical, "scrolls up and down")
      .Add("movementType", &ScrollRect::movementType,
           "past the edges: Unrestricted, Elastic spring-back, or Clamped")
      .Add("elasticity", &ScrollRect::elasticity, "seconds the elastic spring takes back")
      .Add("inertia", &ScrollRect::inertia, "keeps moving after a drag is let go")
      .Add("decelerationRate", &ScrollRect::decelerationRate,
           "fraction of the velocity kept after one second, 0-1")
      .Add("scrollSensitivity", &ScrollRect::scrollSensitivity,
           "multiplies how far the wheel scrolls")
      .Add("horizontalScrollbar", &ScrollRect::horizontalScrollbar,
           "a scrollbar kept in step sideways")
      .Add("verticalScrollbar", &ScrollRect::verticalScrollbar,
           "a scrollbar kept in step up and down")
      .Add("onValueChanged", &ScrollRect::onValueChanged,
           "listeners called with the normalised position when it scrolls");
}

UIRect* ScrollRect::ViewRect() {
  if (UIRect* v = viewport.TryGet()) return v;
  return GetUIRect();
}

void ScrollRect::Bounds(Rect& view, Rect& box) {
  UIRect* v = ViewRect();
  UIRect* c = content.TryGet();
  view = v ? v->GetRect() : Rect();
  if (!v || !c) {
    // With either rectangle gone the boxes are equal, so nothing counts as hidden and the
    // normalised position comes out as 0.
    box = view;
    return;
  }
  // All four corners go through the view's matrix, so content that is rotated or scaled against
  // the view still gets the upright box that encloses it.
  std::array<Vector3, 4> corners;
  c->GetWorldCorners(corners);
  glm::mat4 toView = v->WorldToLocal();
  Vector2 lo(1e30f), hi(-1e30f);
  for (const Vector3& p : corners) {
    Vector2 q(toView * glm::vec4(p, 1.0f));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  box = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
  Vector2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view, box;
  Bounds(view, box);
  // Tests a move that has not been made yet: the measured box is shifted by delta, so callers pass
  // the planned change, or zero to test where the content stands.
  Vector2 lo = box.Min() + delta, hi = box.Max() + delta;
  for (int i = 0; i < 2; ++i) {
    if ((i == 0 && !horizontal) || (i == 1 && !vertical)) continue;
    if (box.Size()[i] <= view.Size()[i]) {
      // Smaller than the view: it keeps to the top (vertical) or left (horizontal) edge.
      offset[i] = i == 0 ? view.x - lo.x : view.YMax() - hi.y;
      continue;
    }
    // Content longer than the view may not leave a gap at either end. With a view from 0 to 100
    // and content from -20 to 180, a delta of 50 puts the low edge at 30, so the offset is -30.
    if (lo[i] > view.Min()[i])
      offset[i] = view.Min()[i] - lo[i];
    else if (hi[i] < view.Max()[i])
      offset[i] = view.Max()[i] - hi[i];
  }
  return offset;
}

Vector2 ScrollRect::NormalizedPosition() {
  Rect view, box;
  Bounds(view, box);
  Vector2 n(0);
  for (int i = 0; i < 2; ++i) {
    float hidden = box.Size()[i] - view.Size()[i];
    // Nothing is hidden, so there is no range to divide by. The answer is 1 when the content's low
    // edge lies below the view's, otherwise 0.
    if (hidden <= 0)
      n[i] = view.Min()[i] > box.Min()[i] + 0.001f ? 1.0f : 0.0f;
    else
      n[i] = (view.Min()[i] - box.Min()[i]) / hidden;
  }
  return n;
}

void ScrollRect::SetAxis(float value, int axis) {
  UIRect* c = content.TryGet();
  if (!c) return;
  Rect view, box;
  Bounds(view, box);
  float hidden = box.Size()[axis] - view.Size()[axis];
  // The inverse of NormalizedPosition, with no clamp on value. For a view from 0 to 100 and
  // content 300 long, 200 is hidden, so a value of 0.25 wants the low edge at -50.
  float wantMin = view.Min()[axis] - value * hidden;
  Vector2 p = c->AnchoredPosition();
  p[axis] += wantMin - box.Min()[axis];
  // Differences up to 0.01 count as already there, which leaves the content and any remaining
  // glide alone. A real move stops the glide on this axis, which would otherwise carry the content
  // off the position just set.
  if (std::fabs(c->AnchoredPosition()[axis] - p[axis]) > 0.01f) {
    c->SetAnchoredPosition(p);
    velocity[axis] = 0;
  }
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetAxis(v.x, 0);
  SetAxis(v.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  UIRect* c = content.TryGet();
  if (!c) return;
  Vector2 now = c->AnchoredPosition();
  // Drags, the wheel and the late update all move the content through here, so an axis that is
  // switched off keeps its place whatever they worked out. SetAxis does not pass through this
  // check.
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) c->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  // A press stops gliding content at once, before it is known whether a drag follows.
  velocity = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsActive()) return;
  UIRect* v = ViewRect();
  UIRect* c = content.TryGet();
  if (!v || !c) return;
  pointerStart_ = Vector2(0);
  // The pointer is kept in the view's space, which stays put while the content moves. Measured in
  // the content's own space, the start would shift with each drag step.
  UIRectUtility::ScreenPointToLocalPointInRectangle(*v, data.position,
                                                    data.pressEventCamera.TryGet(), pointerStart_);
  contentStart_ = c->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != PointerEventData::InputButton::Left || !IsActive()) return;
  UIRect* v = ViewRect();
  UIRect* c = content.TryGet();
  if (!v || !c) return;
  Vector2 local;
  if (!UIRectUtility::ScreenPointToLocalPointInRectangle(*v, data.position,
                                                         data.pressEventCamera.TryGet(), local))
    return;
  // Always worked out from the start of the drag, not from the last event, so edge corrections do
  // not add up from one event to the next.
  Vector2 position = contentStart_ + (local - pointerStart_);
  Vector2 offset = CalculateOffset(position - c->AnchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    Rect view = v->GetRect();
    // The position now sits exactly at the edge, and this lets part of the pull back in. With a
    // view of 200 pulled 100 too far, offset is -100 and the content ends about 43 past the edge.
    for (int i = 0; i < 2; ++i)
      if (offset[i] != 0) position[i] -= RubberDelta(offset[i], view.Size()[i]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!IsActive() || !content) return;
  Vector2 delta = data.scrollDelta;
  delta.y *= -1;  // wheel up moves the content down
  // A view that scrolls one way only takes the stronger wheel axis for it, so with only vertical
  // on, a delta of (3, 0) scrolls by 3.
  if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
  if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
  Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
  // Only Clamped corrects the move here. Elastic content may pass the edge and is pulled back by
  // the late update.
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content->AnchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnLateUpdate() {
  UIRect* c = content.TryGet();
  if (!c) return;
  const float dt = Time::UnscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2(0));
  // During a drag OnDrag alone places the content, so the spring and the glide wait until it ends.
  // A zero time step is left out as well.
  if (!dragging_ && (offset != Vector2(0) || velocity != Vector2(0)) && dt > 0) {
    Vector2 position = c->AnchoredPosition();
    for (int i = 0; i < 2; ++i) {
      // Each axis chooses for itself: one can spring back from its edge while the other still
      // glides. The spring works even with inertia off.
      if (movementType == MovementType::Elastic && offset[i] != 0) {
        float speed = velocity[i];
        position[i] = Mathf::SmoothDamp(position[i], position[i] + offset[i], speed, elasticity,
                                        std::numeric_limits<float>::infinity(), dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity[i] = speed;
      } else if (inertia) {
        // Raising the rate to the time step makes the slowing independent of the frame rate: two
        // steps of half a second keep as much as one whole second. Speeds below 1 unit a second
        // become 0, so the glide comes to an end.
        velocity[i] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity[i]) < 1) velocity[i] = 0;
        position[i] += velocity[i] * dt;
      } else {
        velocity[i] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - c->AnchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 now = (c->AnchoredPosition() - prevPosition_) / dt;
    // Blends towards the newest speed instead of taking it whole, so one uneven frame does not
    // decide the glide. A step of 0.02 seconds gives it a weight of 0.2, and steps of 0.1 or
    // longer replace the old value.
    velocity = glm::mix(velocity, now, std::min(dt * 10, 1.0f));
  }
  Rebuild();
}

void ScrollRect::Rebuild() {
  UIRect* c = content.TryGet();
  if (!c) return;
  Rect view, box;
  Bounds(view, box);
  Vector2 position = c->AnchoredPosition();
  // The boxes are compared as well as the position, so resizing the view or the content also
  // refreshes the scrollbars. The first run after enabling fills in the remembered values without
  // calling listeners.
  if (!hasPrev_ || view != prevView_ || box != prevContent_ || position != prevPosition_) {
    bool first = !hasPrev_;
    prevView_ = view;
    prevContent_ = box;
    prevPosition_ = position;
    hasPrev_ = true;
    Vector2 normalized = NormalizedPosition();
    UpdateScrollbars(view, box, normalized);
    if (!first) onValueChanged.Invoke(normalized);
  }
}

void ScrollRect::UpdateScrollbars(const Rect& view, const Rect& box, Vector2 normalized) {
  Scrollbar* bars[2] = {horizontalScrollbar.TryGet(), verticalScrollbar.TryGet()};
  for (int i = 0; i < 2; ++i) {
    Scrollbar* bar = bars[i];
    if (!bar) continue;
    float extent = box.Size()[i];
    // A view of 200 over content of 800 gives a handle a quarter of the track long. Content with
    // no length fills the track.
    bar->SetSize(extent > 0 ? std::clamp(view.Size()[i] / extent, 0.0f, 1.0f) : 1.0f);
    // Set without notifying, because a notification would come back through SetAxis, move the
    // content and stop its glide. The clamp matters when elastic or unrestricted content is past
    // an edge.
    bar->SetValueWithoutNotify(std::clamp(normalized[i], 0.0f, 1.0f));
  }
}

void ScrollRect::ListenToScrollbars(bool on) {
  using L = SliderEvent::Listener;
  const L follow[2] = {L::Bind<&ScrollRect::SetHorizontalNormalizedPosition>(this),
                       L::Bind<&ScrollRect::SetVerticalNormalizedPosition>(this)};
  for (int i = 0; i < 2; ++i) {
    // Listeners come off the bars remembered in listened_, since the public handles may have been
    // pointed at other bars meanwhile. Removing first also keeps a repeated call from adding a
    // listener twice.
    if (Scrollbar* old = listened_[i].TryGet()) old->onValueChanged.RemoveListener(follow[i]);
    listened_[i] = nullptr;
  }
  if (!on) return;
  Handle<Scrollbar> bars[2] = {horizontalScrollbar, verticalScrollbar};
  for (int i = 0; i < 2; ++i) {
    if (Scrollbar* bar = bars[i].TryGet()) {
      bar->onValueChanged.AddListener(follow[i]);
      listened_[i] = bar;
    }
  }
}

void ScrollRect::OnEnable() {
  // Makes the next Rebuild count as the first one.
  hasPrev_ = false;
  ListenToScrollbars(true);
}
void ScrollRect::OnDisable() {
  ListenToScrollbars(false);
  // A drag cut off by disabling may get no end event, and a flag left on would hold back the
  // spring and the glide after enabling again.
  dragging_ = false;
  velocity = Vector2(0);
}

}  // namespace KestoEngine
