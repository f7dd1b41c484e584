/*
 * Plays a skeleton's animation on a canvas and draws the posed slots as textured quads. Initialize
 * parses the JSON into skeleton_ and state_, which the other methods share and Clear drops
 * together. In a frame, OnUpdate advances the state's time, then OnLateUpdate applies the state to
 * the bones and marks the vertices dirty. OnPopulateMesh builds its quads from the pose left
 * behind by that step, so a change to the bones shows only once new vertices are asked for.
 */
#include "kesto/skeletal/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/graphics/VertexHelper.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(SkeletonGraphic)

void SkeletonRegion::Describe(Fields<SkeletonRegion>& f) {
  f.Add("name", &SkeletonRegion::name, "the attachment image name the skeleton file uses")
      .Add("rect", &SkeletonRegion::rect, "x, y, width, height in pixels");
}

void SkeletonGraphic::Describe(Fields<SkeletonGraphic>& f) {
  using G = SkeletonGraphic;
  f.Add("skeletonJson", &G::skeletonJson, "the skeleton file")
      .Add("atlas", &G::atlas, "the texture every image region is cut from")
      .Add("regions", &G::regions, "where each image lies in the atlas")
      .Add("startingAnimation", &G::startingAnimation, "played on track 0 at start; empty: none")
      .Add("startingLoop", &G::startingLoop, "the starting animation loops")
      .Add("timeScale", &G::timeScale, "animation speed multiplier; 1 is normal, 0 stops")
      .Add("freeze", &G::freeze, "stops the animation where it is")
      .Add("unscaledTime", &G::unscaledTime, "runs on real time, not game time");
}

void SkeletonGraphic::OnCreate() {
  MaskableGraphic::OnCreate();
  Initialize(false);
}

void SkeletonGraphic::Initialize(bool overwrite) {
  if (IsValid() && !overwrite) return;
  Clear();
  if (!Alive(skeletonJson.get())) return;
  try {
    Ref<SkeletonData> data = SkeletonData::Parse(skeletonJson->Text(), skeletonJson->GetName());
    Ref<Skeleton> skeleton = MakeRef<Skeleton>(data);
    Ref<AnimationState> state = MakeRef<AnimationState>(MakeRef<AnimationStateData>(data));
    if (!startingAnimation.empty()) state->SetAnimation(0, startingAnimation, startingLoop);
    // The members are set only after parsing and starting the animation have both succeeded. An
    // exception before this point leaves them null, as Clear left them, so IsValid stays false.
    skeleton_ = std::move(skeleton);
    state_ = std::move(state);
  } catch (const std::exception& e) {
    Log::Exception(e);
    return;
  }
  // Poses at once, so the first mesh shows the start of the animation. This runs even when frozen,
  // because the freeze test is in OnLateUpdate.
  LateUpdate();
}

void SkeletonGraphic::Clear() {
  skeleton_ = nullptr;
  state_ = nullptr;
  SetVerticesDirty();
}

void SkeletonGraphic::Update(float delta) {
  if (!state_ || freeze) return;
  // timeScale also applies to a delta the caller passes: 0.02 at a timeScale of 0.5 advances the
  // state by 0.01.
  if (delta < 0) delta = unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  state_->Update(delta * timeScale);
}

void SkeletonGraphic::LateUpdate() {
  if (!state_ || !skeleton_) return;
  // Handlers of the state's notices may clear or re-initialise this graphic.
  Ref<AnimationState> state = state_;
  Ref<Skeleton> skeleton = skeleton_;
  state->Apply(*skeleton);
  // Must follow Apply: the world transforms are worked out from the bone values it has just set,
  // and OnPopulateMesh places its corners with them.
  skeleton->UpdateWorldTransform();
  SetVerticesDirty();
}

void SkeletonGraphic::OnUpdate() { Update(); }

void SkeletonGraphic::OnLateUpdate() {
  if (!freeze) LateUpdate();
}

Texture* SkeletonGraphic::MainTexture() const {
  return Alive(atlas.get()) ? atlas.get() : MaskableGraphic::MainTexture();
}

void SkeletonGraphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (!skeleton_) return;
  const float tw = Alive(atlas.get()) ? static_cast<float>(atlas->Width()) : 1;
  const float th = Alive(atlas.get()) ? static_cast<float>(atlas->Height()) : 1;
  const Skeleton& s = *skeleton_;
  const SkeletonData& data = *s.Data();
  // The index i pairs the live slot with its authored data. Quads are added in slot order, so
  // later slots are drawn over earlier ones.
  for (size_t i = 0; i < s.slots.size(); ++i) {
    const RegionAttachment* a = s.slots[i].attachment;
    const int boneIndex = data.slots[i].bone;
    if (!a || boneIndex < 0 || static_cast<size_t>(boneIndex) >= s.bones.size()) continue;
    const Bone& bone = s.bones[static_cast<size_t>(boneIndex)];
    Vector4 uv{0, 0, 1, 1};
    for (const SkeletonRegion& r : regions)
      if (r.name == a->image) {
        // Left, bottom, right and top as shares of the texture. A rect of (64, 32, 128, 64) in a
        // 256 by 128 atlas gives (0.25, 0.25, 0.75, 0.75). The first region with a matching name
        // wins.
        uv = {r.rect.x / tw, r.rect.y / th, (r.rect.x + r.rect.z) / tw, (r.rect.y + r.rect.w) / th};
        break;
      }
    // The region's corners in its bone's space: centred on (x, y), turned and scaled.
    const float rad = a->rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float hw = a->width * a->scaleX / 2, hh = a->height * a->scaleY / 2;
    auto corner = [&](float cx, float cy) {
      // Turns the corner about the region's own centre before moving it to (x, y). With a rotation
      // of 90 and no offset, corner (20, 10) becomes (-10, 20).
      Vector2 local{a->x + cx * cs - cy * sn, a->y + cx * sn + cy * cs};
      Vector2 p = bone.LocalToWorld(local);
      return Vector3(p.x + s.x, p.y + s.y, 0);
    };
    const Color32 c = VertexColor(s.slots[i].color * color_);
    // Read before the four vertices are added, so the triangles index this quad and not an earlier
    // slot's.
    const int start = vh.CurrentVertCount();
    // Lower left, upper left, upper right, lower right, as every image quad.
    vh.AddVert(corner(-hw, -hh), c, Vector2(uv.x, uv.y));
    vh.AddVert(corner(-hw, hh), c, Vector2(uv.x, uv.w));
    vh.AddVert(corner(hw, hh), c, Vector2(uv.z, uv.w));
    vh.AddVert(corner(hw, -hh), c, Vector2(uv.z, uv.y));
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
  }
}

}  // namespace KestoEngine
