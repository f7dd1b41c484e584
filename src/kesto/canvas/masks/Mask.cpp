/*
 * Derives from a graphic's material the stencil materials that let nested masks cut what lies
 * below them. A mask asks StencilMaterial for a writing material and, with the pop draw on, a
 * clearing one, and holds both until its next GetModifiedMaterial, disable or destroy. Equal
 * requests share one counted clone. Changes to a mask only mark graphics dirty; the materials are
 * exchanged when GetModifiedMaterial is called again.
 */
#include "kesto/canvas/masks/Mask.h"

#include <map>
#include <tuple>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Mask)

namespace {

struct StencilKey {
  Material* base;
  StencilMaterial::Setting s;
  bool operator<(const StencilKey& o) const {
    return std::make_tuple(base, s.Tie()) < std::make_tuple(o.base, o.s.Tie());
  }
};

struct StencilEntry {
  Ref<Material> material;
  // Holding the base keeps the raw pointer in the key valid, so its address cannot pass to another
  // material while the entry lives.
  Ref<Material> base;
  int holds = 0;
  uint32_t version = 0;  // of the base's values, when they were last copied
};

struct StencilCache {
  std::map<StencilKey, StencilEntry> entries;
  // Leads from a clone back to its key, so Remove needs only the material. Both maps must gain and
  // lose entries together.
  std::map<const Material*, StencilKey> keyOf;
};

StencilCache& SC() {
  static StencilCache* c = [] {
    auto* made = new StencilCache();
    Shutdown::Register([] {
      SC().entries.clear();
      SC().keyOf.clear();
    });
    return made;
  }();
  return *c;
}

constexpr int kMaxDepth = 8;

}  // namespace

Ref<Material> StencilMaterial::Add(Material* base, const Setting& s) {
  if (!base) return nullptr;
  StencilCache& c = SC();
  StencilKey key{base, s};
  auto it = c.entries.find(key);
  if (it == c.entries.end()) {
    StencilEntry e;
    e.material = Material::Clone(*base);
    e.material->SetName("Stencil " + base->GetName());
    e.base = base;
    e.material->SetInt("_Stencil", s.ref);
    e.material->SetInt("_StencilOp", static_cast<int>(s.op));
    e.material->SetInt("_StencilComp", static_cast<int>(s.compare));
    e.material->SetInt("_StencilReadMask", s.readMask);
    e.material->SetInt("_StencilWriteMask", s.writeMask);
    if (s.hidden) e.material->EnableKeyword("UI_HIDDEN");
    // The clone already has these values, so Refresh skips it until the base's version moves.
    e.version = base->Values().Version();
    it = c.entries.emplace(key, std::move(e)).first;
    c.keyOf[it->second.material.get()] = key;
  }
  ++it->second.holds;
  return it->second.material;
}

void StencilMaterial::Remove(const Ref<Material>& m) {
  if (!m) return;
  StencilCache& c = SC();
  auto k = c.keyOf.find(m.get());
  // A material that did not come from Add, or whose entry was cleared at shutdown, is ignored.
  if (k == c.keyOf.end()) return;
  auto it = c.entries.find(k->second);
  if (--it->second.holds > 0) return;
  c.keyOf.erase(k);
  c.entries.erase(it);
}

int StencilMaterial::CachedCount() { return static_cast<int>(SC().entries.size()); }

void StencilMaterial::Refresh() {
  // These five differ from the base on purpose; copying them over would undo the mask's setting.
  static const int32_t own[] = {PropertyIds::Get("_Stencil"), PropertyIds::Get("_StencilOp"),
                                PropertyIds::Get("_StencilComp"),
                                PropertyIds::Get("_StencilReadMask"),
                                PropertyIds::Get("_StencilWriteMask")};
  for (auto& [key, e] : SC().entries) {
    const uint32_t now = e.base->Values().Version();
    if (now != e.version) e.version = UIMaterials::CopyValues(*e.base, *e.material, own);
  }
}

// ---- the mask --------------------------------------------------------------------------------

void Mask::Describe(Fields<Mask>& fields) {
  fields
      .Add("showMaskGraphic", &Mask::showMaskGraphic_,
           "draws the mask's own graphic; false: it only clips")
      .Add("popDraw", &Mask::popDraw_, "clears the mask's stencil after its children are drawn");
}

Graphic* Mask::GetGraphic() const { return GetComponent<Graphic>(); }

bool Mask::MaskEnabled() const {
  Graphic* g = GetGraphic();
  return IsActive() && g && g->IsActiveAndEnabled();
}

void Mask::SetShowMaskGraphic(bool on) {
  if (on == showMaskGraphic_) return;
  showMaskGraphic_ = on;
  // Only the mask's own graphic is affected: neither switch changes the depth its children count.
  if (Graphic* g = GetGraphic()) g->SetMaterialDirty();
}

void Mask::SetPopDraw(bool on) {
  if (on == popDraw_) return;
  popDraw_ = on;
  if (Graphic* g = GetGraphic()) g->SetMaterialDirty();
}

int Mask::StencilDepth(Transform* t) {
  int depth = 0;
  for (Transform* p = t ? t->GetParent() : nullptr; p; p = p->GetParent()) {
    SceneObject* o = p->GetSceneObject();
    if (auto* m = o->GetComponent<Mask>(); m && m->MaskEnabled()) ++depth;
    // Tested after the mask, so a mask on the same object as the stopping canvas still counts.
    if (auto* c = o->GetComponent<Canvas>();
        c && c->IsActiveAndEnabled() && (c->IsRootCanvas() || c->OverrideSorting()))
      break;
  }
  return depth;
}

void Mask::ReleaseMaterials() {
  StencilMaterial::Remove(mask_);
  StencilMaterial::Remove(unmask_);
  mask_ = unmask_ = nullptr;
}

Ref<Material> Mask::GetModifiedMaterial(const Ref<Material>& base) {
  // Done before the early returns, so a disabled or too deep mask is left with no pop material.
  ReleaseMaterials();
  if (!MaskEnabled()) return base;
  const int depth = StencilDepth(GetTransform());
  // Depth 7 takes bit 128, the last of an 8-bit stencil; depth 8 would need 256.
  if (depth >= kMaxDepth) {
    Log::Warning("[Mask] masks nest deeper than {}: {} draws unmasked", kMaxDepth,
                 GetSceneObject()->GetName());
    return base;
  }
  using S = StencilMaterial::Setting;
  const bool hidden = !showMaskGraphic_;
  if (depth == 0) {
    mask_ = StencilMaterial::Add(
        base.get(), S{1, StencilOp::Replace, CompareFunction::Always, 0xff, 0xff, hidden});
    if (popDraw_)
      unmask_ = StencilMaterial::Add(
          base.get(), S{1, StencilOp::Zero, CompareFunction::Always, 0xff, 0xff, true});
    return mask_;
  }
  // At depth 2 the bit is 4: the mask draws where the low bits equal 3 and writes 7, and the pop
  // draw finds the same low bits and writes 3 again, leaving the parents' bits in place.
  const int bit = 1 << depth;
  mask_ =
      StencilMaterial::Add(base.get(), S{bit | (bit - 1), StencilOp::Replace,
                                         CompareFunction::Equal, bit - 1, bit | (bit - 1), hidden});
  if (popDraw_)
    unmask_ = StencilMaterial::Add(
        base.get(),
        S{bit - 1, StencilOp::Replace, CompareFunction::Equal, bit - 1, bit | (bit - 1), true});
  return mask_;
}

// Switching the mask changes the stencil depth of everything beneath it, so the descendants need
// new materials too.
void Mask::Touch() {
  std::vector<Component*> graphics;
  GetSceneObject()->GetComponentsInChildren(TypeOf<Graphic>(), true, graphics);
  for (Component* c : graphics) static_cast<Graphic*>(c)->SetMaterialDirty();
}

void Mask::OnEnable() { Touch(); }

void Mask::OnDisable() {
  Touch();
  ReleaseMaterials();
}

// ReleaseMaterials nulls both references, so running it after OnDisable gives no hold back twice.
void Mask::OnDestroy() { ReleaseMaterials(); }

}  // namespace KestoEngine
