/*
 * Supplies the default UI shader and material, and shares one cloned material among draws that
 * agree on base, texture and clipping. Acquire finds or makes the clone and counts a hold, which
 * the caller gives back through Release; the last release drops the entry. Refresh carries later
 * changes of a base into its clones. All of them work on one cache, made on first use and emptied
 * at shutdown.
 */
#include "kesto/canvas/graphics/UIMaterials.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "kesto/assets/AssetBundle.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

namespace {

// With UI_CLIP_RECT, alpha becomes zero outside _ClipRect, and the discard then drops the
// fragment, so it writes no stencil either. With UI_HIDDEN, the surviving fragments output zero,
// which this blend turns into an unchanged target.
const char* kDefaultShader = R"(@shader UI/Default
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _ClipRect vector -32767 -32767 32767 32767
@property _Stencil int 0
@property _StencilComp int 8
@property _StencilOp int 0
@property _StencilReadMask int 255
@property _StencilWriteMask int 255
@property _ZTest int 4
@property _ColorMask int 15
@keywords UI_CLIP_RECT UI_HIDDEN
@pass Default
@lightmode RAZDefaultUnlit
@blend SrcAlpha OneMinusSrcAlpha
@cull Off
@zwrite Off
@ztest [_ZTest]
@stencil ref [_Stencil] comp [_StencilComp] pass [_StencilOp] readmask [_StencilReadMask] writemask [_StencilWriteMask]
@vertex
out vec2 uv;
out vec4 tint;
out vec2 canvasPos;
void main() {
  uv = kesto_UV0;
  tint = kesto_Color;
  canvasPos = kesto_Position.xy;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec4 tint;
in vec2 canvasPos;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ClipRect;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, uv) * tint * _Color;
#ifdef UI_CLIP_RECT
  vec2 inside = step(_ClipRect.xy, canvasPos) * step(canvasPos, _ClipRect.zw);
  c.a *= inside.x * inside.y;
#endif
  if (c.a <= 0.001) discard;
#ifdef UI_HIDDEN
  c = vec4(0.0);  // the stencil is written where it would draw, and nothing shows
#endif
  fragColor = c;
}
)";

// What two draws must share to use one clone. The corners stay zero when unclipped, so unclipped
// draws of one base and texture meet in a single entry.
struct Key {
  Material* base;
  Texture* texture;
  float x0, y0, x1, y1;
  bool clipped;
  auto Tie() const { return std::tie(base, texture, clipped, x0, y0, x1, y1); }
  bool operator<(const Key& o) const { return Tie() < o.Tie(); }
};

struct Entry {
  Ref<Material> material;
  Ref<Material> base;  // keeps the key's pointers meaningful
  Ref<Texture> texture;
  int holds = 0;
  uint32_t version = 0;  // of the base's values, when they were last copied
};

// keyOf leads from a clone back to its key, so Release needs only the material. Both maps gain and
// lose their elements together.
struct Cache {
  std::map<Key, Entry> entries;
  std::map<const Material*, Key> keyOf;
  Ref<Shader> shader;
  Ref<Material> material;
};

// Shutdown drops the references but leaves the Cache object allocated, so a call to C() during
// static destruction still finds valid, empty maps.
Cache& C() {
  static Cache* c = [] {
    auto* made = new Cache();
    Shutdown::Register([] {
      C().entries.clear();
      C().keyOf.clear();
      C().material = nullptr;
      C().shader = nullptr;
    });
    return made;
  }();
  return *c;
}

// Content names the default UI shader "builtin:UI/Default" (the first scene's game root does).
const bool kRegistered = [] {
  AssetBundle::RegisterBuiltin("UI/Default",
                               [] { return Ref<Asset>(UIMaterials::DefaultShader()); });
  return true;
}();

}  // namespace

Shader* UIMaterials::DefaultShader() {
  Cache& c = C();
  if (!c.shader) c.shader = Shader::Parse(kDefaultShader, "UI/Default");
  return c.shader.get();
}

Material* UIMaterials::DefaultMaterial() {
  Cache& c = C();
  if (!c.material) {
    c.material = MakeRef<Material>(Ref<Shader>(DefaultShader()));
    c.material->SetName("Default UI Material");
  }
  return c.material.get();
}

Ref<Material> UIMaterials::Acquire(Material* base, Texture* texture, const Rect& clip,
                                   bool clipped) {
  Cache& c = C();
  Key key{base, texture, 0, 0, 0, 0, clipped};
  if (clipped) key.x0 = clip.x, key.y0 = clip.y, key.x1 = clip.XMax(), key.y1 = clip.YMax();
  auto it = c.entries.find(key);
  if (it == c.entries.end()) {
    Entry e;
    // Cloned so that the texture and clip rectangle set below do not reach the base or its other
    // clones.
    e.material = Material::Clone(*base);
    e.base = base;
    e.texture = texture;
    e.material->SetTexture("_MainTex", Ref<Texture>(texture));
    if (clipped) {
      e.material->EnableKeyword("UI_CLIP_RECT");
      e.material->SetVector("_ClipRect", glm::vec4(key.x0, key.y0, key.x1, key.y1));
    }
    // The clone has just taken the base's values, so Refresh copies nothing until the base's
    // version moves on.
    e.version = base->Values().Version();
    it = c.entries.emplace(key, std::move(e)).first;
    c.keyOf[it->second.material.get()] = key;
  }
  // Counted for found and new entries alike, so a new one leaves with one hold.
  ++it->second.holds;
  return it->second.material;
}

// Sets the source's values on the target one by one, skipping the ids in own, and returns the
// source's version for the caller to store.
uint32_t UIMaterials::CopyValues(const Material& from, Material& to, std::span<const int32_t> own) {
  for (const PropertyValue& v : from.Values().All()) {
    if (std::find(own.begin(), own.end(), v.id) != own.end()) continue;
    switch (v.type) {
      case PropertyType::Float:
        to.SetFloat(v.id, v.vector.x);
        break;
      case PropertyType::Int:
        to.SetInt(v.id, v.integer);
        break;
      case PropertyType::Vector:
        to.SetVector(v.id, v.vector);
        break;
      case PropertyType::Matrix:
        to.SetMatrix(PropertyIds::Name(v.id), v.matrix);
        break;
      case PropertyType::Texture:
        if (to.Values().GetTexture(v.id) != v.texture.get()) to.SetTexture(v.id, v.texture);
        break;
      default:
        break;  // arrays are per draw, never a material's
    }
  }
  return from.Values().Version();
}

void UIMaterials::Refresh() {
  // These two belong to the clone. Copied from the base, they would replace the texture and clip
  // rectangle that its key stands for.
  static const int32_t own[] = {PropertyIds::Get("_MainTex"), PropertyIds::Get("_ClipRect")};
  for (auto& [key, e] : C().entries) {
    const uint32_t now = e.base->Values().Version();
    if (now != e.version) e.version = CopyValues(*e.base, *e.material, own);
  }
}

void UIMaterials::Release(const Ref<Material>& material) {
  Cache& c = C();
  auto k = c.keyOf.find(material.get());
  // Null, or a material that Acquire did not hand out, is ignored; so is a release that comes
  // after shutdown has emptied the maps.
  if (k == c.keyOf.end()) return;
  auto it = c.entries.find(k->second);
  if (--it->second.holds > 0) return;
  // The entry was looked up first because its key is read from keyOf. Erasing it lets go of the
  // clone, the base and the texture together.
  c.keyOf.erase(k);
  c.entries.erase(it);
}

int UIMaterials::CachedCount() { return static_cast<int>(C().entries.size()); }

}  // namespace KestoEngine
