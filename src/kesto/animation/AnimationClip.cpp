#include "kesto/animation/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "kesto/base/Shutdown.h"
#include "kesto/base/maths/Matrix4.h"
#include "kesto/gfx/mesh/GltfModel.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(AnimationClip)

int32_t StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

float AnimationClip::WrapTime(float time, AnimationWrapMode mode) const {
  if (length <= 0) return 0;
  if (mode == AnimationWrapMode::Default) mode = wrapMode;
  switch (mode) {
    case AnimationWrapMode::Loop:
    case AnimationWrapMode::Default: {
      float t = std::fmod(time, length);
      return t < 0 ? t + length : t;
    }
    case AnimationWrapMode::PingPong: {
      float t = std::fmod(std::fabs(time), 2 * length);
      return t > length ? 2 * length - t : t;
    }
    default:
      return std::clamp(time, 0.0f, length);
  }
}

namespace {

// The key interval of t: i with times[i] <= t < times[i + 1], and the fraction inside it. The
// search starts at `hint` (the last interval found) and the one after it, as a clip played
// forward meets them, and leaves the interval found there.
[[gnu::always_inline]] inline size_t Find(const std::vector<float>& times, float t, float& f,
                                          uint32_t& hint) {
  if (t <= times.front()) {
    f = 0;
    return 0;
  }
  const size_t last = times.size() - 1;
  if (t >= times.back()) {
    f = 0;
    return last;
  }
  auto inside = [&](size_t k) { return k < last && times[k] <= t && t < times[k + 1]; };
  size_t i = hint;
  if (!inside(i)) {
    if (inside(i + 1))
      ++i;
    else
      i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
  }
  hint = static_cast<uint32_t>(i);
  const float span = times[i + 1] - times[i];
  f = span > 0 ? (t - times[i]) / span : 0;
  return i;
}

[[gnu::always_inline]] inline glm::quat Nlerp(glm::quat a, glm::quat b, float f) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(a * (1 - f) + b * f);
}

// One track's sample, for a clip's Sample and for a pose's loop, which keeps a hint a track.
inline void SampleTrack(const BoneTrack& track, float time, Vector3& position, glm::quat& rotation,
                        Vector3& scale, bool sharedTimes, KeyHint& keys) {
  float f = 0;
  size_t i = 0;
  if (!track.positionTimes.empty()) {
    i = Find(track.positionTimes, time, f, keys.position);
    position = track.step || f == 0 ? track.positions[i]
                                    : glm::mix(track.positions[i], track.positions[i + 1], f);
  }
  if (!track.rotationTimes.empty()) {
    if (!sharedTimes || track.positionTimes.empty())
      i = Find(track.rotationTimes, time, f, keys.rotation);
    rotation = track.step || f == 0 ? track.rotations[i]
                                    : Nlerp(track.rotations[i], track.rotations[i + 1], f);
  }
  if (!track.scaleTimes.empty()) {
    i = Find(track.scaleTimes, time, f, keys.scale);
    scale =
        track.step || f == 0 ? track.scales[i] : glm::mix(track.scales[i], track.scales[i + 1], f);
  }
}

}  // namespace

void AnimationClip::Sample(const BoneTrack& track, float time, Vector3& position,
                           glm::quat& rotation, Vector3& scale, bool sharedTimes,
                           KeyHint* hint) const {
  KeyHint none;
  SampleTrack(track, time, position, rotation, scale, sharedTimes, hint ? *hint : none);
}

namespace {

std::map<int32_t, std::pair<Ref<GltfModel>, std::vector<Ref<AnimationClip>>>>& ModelClips() {
  static std::map<int32_t, std::pair<Ref<GltfModel>, std::vector<Ref<AnimationClip>>>> cache;
  static bool registered = false;
  if (!registered) {
    registered = true;
    Shutdown::Register([] { ModelClips().clear(); });
  }
  return cache;
}

std::vector<Ref<AnimationClip>> BuildClips(const GltfModel& model) {
  // Node paths from the instance root: the model's root nodes are its children.
  std::vector<std::string> paths(model.nodes.size());
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const GltfNode& n = model.nodes[i];
    const std::string name = n.name.empty() ? "node " + std::to_string(i) : n.name;
    paths[i] = n.parent < 0 ? name : paths[static_cast<size_t>(n.parent)] + "/" + name;
  }
  std::vector<Ref<AnimationClip>> clips;
  for (const GltfAnimation& a : model.animations) {
    Ref<AnimationClip> clip = MakeRef<AnimationClip>();
    clip->SetName(a.name);
    clip->wrapMode = AnimationWrapMode::Loop;
    std::map<int, size_t> trackOf;
    for (const GltfChannel& c : a.channels) {
      auto [it, fresh] = trackOf.emplace(c.node, clip->tracks.size());
      if (fresh) {
        clip->tracks.emplace_back();
        clip->tracks.back().path = paths[static_cast<size_t>(c.node)];
      }
      BoneTrack& t = clip->tracks[it->second];
      t.step = t.step || c.step;
      switch (c.path) {
        case GltfChannel::Path::Translation:
          t.positionTimes = c.times;
          t.positions.clear();
          for (const glm::vec4& v : c.values) t.positions.emplace_back(v);
          break;
        case GltfChannel::Path::Rotation:
          t.rotationTimes = c.times;
          t.rotations.clear();
          for (const glm::vec4& v : c.values) t.rotations.push_back(glm::quat(v.w, v.x, v.y, v.z));
          break;
        case GltfChannel::Path::Scale:
          t.scaleTimes = c.times;
          t.scales.clear();
          for (const glm::vec4& v : c.values) t.scales.emplace_back(v);
          break;
      }
      if (!c.times.empty()) clip->length = std::max(clip->length, c.times.back());
    }
    clips.push_back(clip);
  }
  return clips;
}

}  // namespace

const std::vector<Ref<AnimationClip>>& AnimationClip::FromModel(const GltfModel& model) {
  auto& cache = ModelClips();
  // A model whose bundle has gone (each restart loads its models again) takes its clips along:
  // the cache lets go of models that are destroyed or that nothing but the cache still holds.
  std::erase_if(cache, [&model](const auto& entry) {
    const GltfModel* m = entry.second.first.get();
    return m != &model && (m->IsDestroyed() || m->RefCount() == 1);
  });
  auto it = cache.find(model.GetInstanceID());
  if (it == cache.end())
    it = cache
             .emplace(
                 model.GetInstanceID(),
                 std::make_pair(Ref<GltfModel>(const_cast<GltfModel*>(&model)), BuildClips(model)))
             .first;
  return it->second.second;
}

AnimationClip* AnimationClip::FindInModel(const GltfModel& model, std::string_view name) {
  for (const Ref<AnimationClip>& c : FromModel(model))
    if (c->GetName() == name) return c.get();
  return nullptr;
}

// ---- BoneRig -----------------------------------------------------------------------------------

void BoneRig::Build(Transform* root) {
  static uint32_t builds = 0;
  generation_ = ++builds;
  bones_.clear();
  paths_.clear();
  parents_.clear();
  bindings_.clear();
  world_.clear();
  recorded_.clear();
  live_.clear();
  flat_ = false;
  if (!root) return;
  struct Item {
    Transform* t;
    std::string path;
    int parent;
  };
  std::vector<Item> stack{{root, "", -1}};
  while (!stack.empty()) {
    Item item = std::move(stack.back());
    stack.pop_back();
    const int index = static_cast<int>(bones_.size());
    bones_.emplace_back(item.t);
    paths_.push_back(item.path);
    parents_.push_back(item.parent);
    for (int c = item.t->ChildCount() - 1; c >= 0; --c) {
      Transform* child = item.t->GetChild(c);
      const std::string& name = child->GetSceneObject()->GetName();
      stack.push_back({child, item.path.empty() ? name : item.path + "/" + name, index});
    }
  }
}

std::string_view BoneRig::Name(size_t i) const {
  std::string_view p = paths_[i];
  const size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

void BoneRig::Flatten() {
  const size_t n = bones_.size();
  position_.resize(n);
  rotation_.resize(n);
  scale_.resize(n);
  world_.assign(n, glm::mat4(1.0f));
  recorded_.clear();
  for (size_t i = 0; i < n; ++i) {
    Transform* t = Bone(i);
    position_[i] = t ? t->LocalPosition() : Vector3(0);
    rotation_[i] = t ? t->LocalRotation().q : glm::quat(1, 0, 0, 0);
    scale_[i] = t ? t->LocalScale() : Vector3(1);
  }
  flat_ = true;
  UpdateFlat();
}

void BoneRig::GetLocal(size_t i, Vector3& p, glm::quat& r, Vector3& s) const {
  p = position_[i];
  r = rotation_[i];
  s = scale_[i];
}

void BoneRig::SetLocal(size_t i, const Vector3& p, const glm::quat& r, const Vector3& s) {
  position_[i] = p;
  rotation_[i] = r;
  scale_[i] = s;
}

void BoneRig::UpdateFlat() {
  if (!flat_ || bones_.empty()) return;
  Transform* root = Root();
  world_[0] = root ? root->LocalToWorld() : glm::mat4(1.0f);
  const glm::mat4 toRoot = glm::inverse(world_[0]);
  for (size_t i = 1; i < bones_.size(); ++i) {
    const glm::mat4 local = Matrix4::TRS(position_[i], Rotation(rotation_[i]), scale_[i]).m;
    world_[i] = world_[static_cast<size_t>(parents_[i])] * local;
    // A bone that kept its object hangs under the root and follows its bone.
    if (Transform* t = Bone(i)) {
      const glm::mat4 rel = toRoot * world_[i];
      const Vector3 sx(rel[0]), sy(rel[1]), sz(rel[2]);
      const Vector3 s(glm::length(sx), glm::length(sy), glm::length(sz));
      const glm::mat3 rot(sx / s.x, sy / s.y, sz / s.z);
      t->SetLocalPosition(Vector3(rel[3]));
      t->SetLocalRotation(Rotation(glm::quat_cast(rot)));
      t->SetLocalScale(s);
    }
  }
}

namespace {

// Equal to the last bit (a zero's sign too), as products of them will be.
bool SameBits(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::bit_cast<uint32_t>(a[c][r]) != std::bit_cast<uint32_t>(b[c][r])) return false;
  return true;
}

}  // namespace

bool BoneRig::CurrentWorlds(std::vector<uint8_t>& current) const {
  const size_t n = bones_.size();
  if (flat_ || n == 0 || recorded_.size() != n) return false;
  current.resize(n);
  uint8_t* held = current.data();
  // Bit for bit: equal worlds give equal products below them.
  Transform* root = Bone(0);
  held[0] = recorded_[0].held && root && SameBits(root->LocalToWorld(), world_[0]);
  if (!held[0]) return false;
  const int* parents = parents_.data();
  Transform* const* live = LiveBones();
  for (size_t i = 1; i < n; ++i) {
    const Recorded& r = recorded_[i];
    const Transform* t = r.held && held[parents[i]] ? (live ? live[i] : Bone(i)) : nullptr;
    held[i] = t && t->Version() == r.version;
  }
  return true;
}

int BoneRig::IndexOf(const LifeToken* token) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (token && bones_[i].token().get() == token) return static_cast<int>(i);
  return -1;
}

int BoneRig::IndexOf(std::string_view path) const {
  for (size_t i = 0; i < paths_.size(); ++i)
    if (paths_[i] == path) return static_cast<int>(i);
  return -1;
}

BoneRig::ClipBinding& BoneRig::Binding(const AnimationClip& clip) {
  const LifeToken* token = clip.Token();
  for (auto& [held, b] : bindings_)
    if (held.get() == token) return b;
  // A clip whose memory is gone (the rig holds the last count of its life token) has its
  // binding dropped now, when the others may move anyway; a destroyed clip still held keeps its
  // binding. The entries hold the clips' life tokens, not their addresses: a clip made where a
  // freed one lay is a new clip, which may have other tracks.
  std::erase_if(bindings_, [](const auto& entry) { return entry.first->RefCount() == 1; });
  ClipBinding b;
  b.trackOf.assign(bones_.size(), -1);
  for (const BoneTrack& t : clip.tracks) {
    const int bone = IndexOf(t.path);
    if (bone >= 0) {
      int& track = b.trackOf[static_cast<size_t>(bone)];
      b.oneTrackABone = b.oneTrackABone && track < 0;
      track = static_cast<int>(b.tracks.size());
    }
    b.tracks.push_back({bone, t.rotationTimes == t.positionTimes, {}});
  }
  bindings_.emplace_back(Ref<LifeToken>(clip.Token()), std::move(b));
  return bindings_.back().second;
}

// ---- Pose ---------------------------------------------------------------------------------------

namespace {

// One weighted sample into a bone's sums.
inline void Accumulate(Pose::Blend& to, const Vector3& p, glm::quat r, const Vector3& s, float w) {
  to.position += p * w;
  to.scale += s * w;
  if (glm::dot(to.rotation, r) < 0) r = -r;
  to.rotation += r * w;
  to.weight += w;
}

// One track's sample of a bone, over the transform's own values where the track keys nothing.
inline void SampleOver(const Transform& t, const BoneTrack& track, float time,
                       BoneRig::TrackBinding& b, Vector3& p, glm::quat& r, Vector3& s) {
  // Most bones of most clips: positions and rotations at the same times, interpolated, and no
  // scale keys. SampleTrack would give the same; this is it for that case alone, inline.
  if (b.sharedTimes && !track.step && track.scaleTimes.empty() && !track.positionTimes.empty() &&
      !track.rotationTimes.empty()) {
    s = t.LocalScale();
    float f;
    const size_t i = Find(track.positionTimes, time, f, b.keys.position);
    if (f == 0) {
      p = track.positions[i];
      r = track.rotations[i];
    } else {
      p = glm::mix(track.positions[i], track.positions[i + 1], f);
      r = Nlerp(track.rotations[i], track.rotations[i + 1], f);
    }
    return;
  }
  if (track.positionTimes.empty()) p = t.LocalPosition();
  if (track.rotationTimes.empty()) r = t.LocalRotation().q;
  if (track.scaleTimes.empty()) s = t.LocalScale();
  SampleTrack(track, time, p, r, s, b.sharedTimes, b.keys);
}

// The value a bone's sums (weighing above 0) stand for: their mean, and where they weigh less
// than 1 the rest of the bone's current value, which `current(p, r, s)` reads. The rotation is
// left to be normalised where it is written.
template <class Current>
inline void Resolve(const Pose::Blend& b, Current current, Vector3& p, glm::quat& r, Vector3& s) {
  const float w = b.weight;
  p = b.position / w;
  s = b.scale / w;
  r = b.rotation;
  if (w < 1) {
    r = glm::normalize(r);
    Vector3 cp, cs;
    glm::quat cur;
    current(cp, cur, cs);
    if (glm::dot(cur, r) < 0) r = -r;
    p = glm::mix(cp, p, w);
    s = glm::mix(cs, s, w);
    r = cur * (1 - w) + r * w;
  }
}

// Writes a bone's sums to its transform (which normalises the rotation).
inline void WriteTo(Transform& t, const Pose::Blend& b) {
  Vector3 p, s;
  glm::quat r;
  Resolve(
      b,
      [&t](Vector3& cp, glm::quat& cur, Vector3& cs) {
        cp = t.LocalPosition();
        cur = t.LocalRotation().q;
        cs = t.LocalScale();
      },
      p, r, s);
  t.SetLocalPose(p, Rotation(r), s);
}

}  // namespace

void Pose::Reset(size_t bones) { bones_.assign(bones, Blend{}); }

void Pose::Add(BoneRig& skeleton, const AnimationClip& clip, float time, float w) {
  if (w <= 0) return;
  std::vector<BoneRig::TrackBinding>& binding = skeleton.Binding(clip).tracks;
  const bool flat = skeleton.IsFlat();
  Blend* blend = bones_.data();
  const size_t bones = bones_.size();
  for (size_t k = 0; k < clip.tracks.size(); ++k) {
    BoneRig::TrackBinding& b = binding[k];
    if (b.bone < 0 || static_cast<size_t>(b.bone) >= bones) continue;
    const size_t i = static_cast<size_t>(b.bone);
    const BoneTrack& track = clip.tracks[k];
    Vector3 p, s;
    glm::quat r;
    if (flat) {
      skeleton.GetLocal(i, p, r, s);
      SampleTrack(track, time, p, r, s, b.sharedTimes, b.keys);
    } else {
      Transform* t = skeleton.Bone(i);
      if (!t) continue;
      SampleOver(*t, track, time, b, p, r, s);
    }
    Accumulate(blend[i], p, r, s, w);
  }
}

void Pose::Get(size_t i, Vector3& p, glm::quat& r, Vector3& s, float& w) const {
  const Blend& b = bones_[i];
  w = b.weight;
  if (w <= 0) return;
  p = b.position / w;
  s = b.scale / w;
  r = glm::normalize(b.rotation);
}

void Pose::LayOver(Pose& base, float layerWeight) const {
  for (size_t i = 0; i < bones_.size() && i < base.bones_.size(); ++i) {
    if (bones_[i].weight <= 0) continue;
    Vector3 p, s;
    glm::quat r;
    float w;
    Get(i, p, r, s, w);
    const float f = std::clamp(std::min(w, 1.0f) * layerWeight, 0.0f, 1.0f);
    Blend& to = base.bones_[i];
    if (to.weight <= 0) {
      to.position = p * f;
      to.scale = s * f;
      to.rotation = r * f;
      to.weight = f;
      continue;
    }
    Vector3 bp, bs;
    glm::quat br;
    float bw;
    base.Get(i, bp, br, bs, bw);
    if (glm::dot(br, r) < 0) r = -r;
    to.position = glm::mix(bp, p, f) * bw;
    to.scale = glm::mix(bs, s, f) * bw;
    to.rotation = glm::normalize(br * (1 - f) + r * f) * bw;
  }
}

void Pose::Apply(BoneRig& skeleton, bool recordWorlds) const {
  const bool flat = skeleton.IsFlat();
  if (recordWorlds && !flat) {
    ApplyRecording(skeleton);
    return;
  }
  for (size_t i = 0; i < bones_.size() && i < skeleton.Size(); ++i) {
    if (bones_[i].weight <= 0) continue;
    if (flat) {
      Vector3 p, s;
      glm::quat r;
      Resolve(
          bones_[i],
          [&](Vector3& cp, glm::quat& cur, Vector3& cs) { skeleton.GetLocal(i, cp, cur, cs); }, p,
          r, s);
      skeleton.SetLocal(i, p, glm::normalize(r), s);
    } else if (Transform* t = skeleton.Bone(i)) {
      WriteTo(*t, bones_[i]);
    }
  }
}

// Bone i's world as its transform would work it out (the parent's world times the matrix of the
// local values the transform now holds), once every bone above it is recorded.
inline void BoneRig::Record(size_t i, Transform& t, Transform* const* live) {
  Recorded& r = recorded_[i];
  if (i == 0) {
    world_[0] = t.LocalToWorld();
    r.held = true;
    return;
  }
  const auto p = static_cast<size_t>(parents_[i]);
  if (!recorded_[p].held || t.GetParent() != live[p]) {
    r.held = false;
    return;
  }
  world_[i] = world_[p] * Matrix4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale()).m;
  r = {t.Version(), true};
}

// Every entry of recorded_ is written on the walk that follows (a bone without a transform
// holds nothing), so it is only sized here.
inline Transform* const* BoneRig::StartRecording() {
  const size_t n = bones_.size();
  world_.resize(n);
  recorded_.resize(n);
  const uint64_t ended = Transform::LivesEnded();
  if (live_.size() != n || liveAt_ != ended) {
    live_.resize(n);
    for (size_t i = 0; i < n; ++i) live_[i] = Bone(i);
    liveAt_ = ended;
  }
  return live_.data();
}

void Pose::ApplyRecording(BoneRig& rig) const {
  Transform* const* live = rig.StartRecording();
  const size_t n = rig.Size();
  for (size_t i = 0; i < n; ++i) {
    Transform* t = live[i];
    if (!t) {
      rig.recorded_[i].held = false;
      continue;
    }
    if (i < bones_.size() && bones_[i].weight > 0) WriteTo(*t, bones_[i]);
    rig.Record(i, *t, live);
  }
}

bool Pose::WriteBlend(BoneRig& rig, const ClipSample* clips, size_t count) {
  constexpr size_t kMost = 4;
  if (rig.IsFlat() || count > kMost) return false;
  for (size_t k = 0; k < count; ++k)
    if (clips[k].weight > 0 && !rig.Binding(*clips[k].clip).oneTrackABone) return false;
  // Every binding is made by now, so none moves while the others are held.
  BoneRig::ClipBinding* bound[kMost] = {};
  for (size_t k = 0; k < count; ++k)
    if (clips[k].weight > 0) bound[k] = &rig.Binding(*clips[k].clip);
  Transform* const* live = rig.StartRecording();
  const size_t n = rig.Size();
  for (size_t i = 0; i < n; ++i) {
    Transform* t = live[i];
    if (!t) {
      rig.recorded_[i].held = false;
      continue;
    }
    Blend sums;
    for (size_t k = 0; k < count; ++k) {
      const int track = bound[k] ? bound[k]->trackOf[i] : -1;
      if (track < 0) continue;
      const auto at = static_cast<size_t>(track);
      Vector3 p, s;
      glm::quat r;
      SampleOver(*t, clips[k].clip->tracks[at], clips[k].time, bound[k]->tracks[at], p, r, s);
      Accumulate(sums, p, r, s, clips[k].weight);
    }
    if (sums.weight > 0) WriteTo(*t, sums);
    rig.Record(i, *t, live);
  }
  return true;
}

}  // namespace KestoEngine
