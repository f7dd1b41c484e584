// The material side of the UI effects: UIMaterialEffect turns the effect key its feeders write
// into a shared "UI/Effect" material (UIEffectMaterials) when its graphic rebuilds its material.
// The feeders: UIBlur, UIGrayscale, UIInnerBevel and UIOverlayTexture (the last two also write
// the vertex data the shader reads). UIClipModifier switches the UI clip keyword on a copy of the
// graphic's material. The shared mesh pass of every vertex effect lives here too.
#pragma once

#include <functional>

#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/canvas/graphics/MeshEffects.h"
#include "ui/layering/effects/UIEffectMaterials.h"

namespace Corvath {

class UIMaterialEffect : public KestoEngine::UIBehaviour, public KestoEngine::IMaterialModifier {
  KESTO_TYPE(UIMaterialEffect, KestoEngine::UIBehaviour)

 public:
  UIMaterialEffect() = default;

  const UIEffectMaterialKey& MaterialKey() const noexcept { return materialKey_; }
  // A different key is stored and the held material given back; nothing is marked dirty.
  void SetMaterialKey(const UIEffectMaterialKey& key);
  void MarkDirty();
  // The shared material held, or none.
  KestoEngine::Material* HeldMaterial() const noexcept { return material_; }

  KestoEngine::Ref<KestoEngine::Material> GetModifiedMaterial(
      const KestoEngine::Ref<KestoEngine::Material>& base) override;
  void OnCreate() override;
  void OnEnable() override { MarkDirty(); }
  void OnDisable() override { MarkDirty(); }
  void OnDestroy() override;

 private:
  void Release();
  KestoEngine::Handle<KestoEngine::Graphic> graphic_;
  UIEffectMaterialKey materialKey_;
  KestoEngine::Material* material_ = nullptr;  // one reference of the cache
};

// What every feeder shares: the effect it writes into, found or added on its first refresh.
class UIEffectFeeder : public KestoEngine::UIBehaviour {
  KESTO_TYPE(UIEffectFeeder, KestoEngine::UIBehaviour)

 protected:
  UIEffectFeeder() = default;
  // Finds or adds the effect, lets `write` change its key, and marks its material dirty.
  void Write(const std::function<void(UIEffectMaterialKey&)>& write);
  // The same, only while an effect is already there.
  void WriteIfPresent(const std::function<void(UIEffectMaterialKey&)>& write);
  KestoEngine::Handle<UIMaterialEffect> materialEffect;
};

class UIBlur : public UIEffectFeeder {
  KESTO_TYPE(UIBlur, UIEffectFeeder)

 public:
  UIBlur() = default;
  static void Describe(KestoEngine::Fields<UIBlur>& fields);
  float Blur() const noexcept { return blur; }
  void SetBlur(float v);
  void Refresh();
  void OnCreate() override { Refresh(); }

 private:
  float blur = 0;
};

class UIGrayscale : public UIEffectFeeder {
  KESTO_TYPE(UIGrayscale, UIEffectFeeder)

 public:
  UIGrayscale() = default;
  static void Describe(KestoEngine::Fields<UIGrayscale>& fields);
  // 0 no grey, 255 full grey; only the low 8 bits count.
  int32_t GrayScale() const noexcept { return grayscale; }
  void SetGrayScale(int32_t v);
  void Refresh();
  void OnCreate() override { Refresh(); }
  void OnDestroy() override;

 private:
  int32_t grayscale = 0;
};

class UIInnerBevel : public UIEffectFeeder, public KestoEngine::IMeshModifier {
  KESTO_TYPE(UIInnerBevel, UIEffectFeeder)

 public:
  UIInnerBevel() = default;
  static void Describe(KestoEngine::Fields<UIInnerBevel>& fields);
  const KestoEngine::Color& HighlightColor() const noexcept { return highlightColor; }
  void SetHighlightColor(const KestoEngine::Color& c);
  ColorModeEnum HighlightColorMode() const noexcept { return highlightColorMode; }
  void SetHighlightColorMode(ColorModeEnum m);
  const KestoEngine::Color& ShadowColor() const noexcept { return shadowColor; }
  void SetShadowColor(const KestoEngine::Color& c);
  ColorModeEnum ShadowColorMode() const noexcept { return shadowColorMode; }
  void SetShadowColorMode(ColorModeEnum m);
  KestoEngine::Vector2 BevelDirectionAndDepth() const noexcept { return bevelDirectionAndDepth; }
  void SetBevelDirectionAndDepth(KestoEngine::Vector2 v);
  void Refresh();

  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  std::vector<KestoEngine::UIVertex>* Modify(std::vector<KestoEngine::UIVertex>& verts);
  void OnCreate() override { Refresh(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  KestoEngine::Color highlightColor{1, 1, 1, 1};
  ColorModeEnum highlightColorMode = ColorModeEnum::Blend;
  KestoEngine::Color shadowColor{0, 0, 0, 1};
  ColorModeEnum shadowColorMode = ColorModeEnum::Blend;
  KestoEngine::Vector2 bevelDirectionAndDepth{1, 1};
};

class UIOverlayTexture : public UIEffectFeeder, public KestoEngine::IMeshModifier {
  KESTO_TYPE(UIOverlayTexture, UIEffectFeeder)

 public:
  enum class TextureModeEnum : int32_t { Local = 0, GlobalTextArea = 1, GlobalFullRect = 2 };
  UIOverlayTexture() = default;
  static void Describe(KestoEngine::Fields<UIOverlayTexture>& fields);
  KestoEngine::Texture* OverlayTexture() const noexcept { return overlayTexture.get(); }
  void SetOverlayTexture(KestoEngine::Ref<KestoEngine::Texture> t);
  ColorModeEnum ColorMode() const noexcept { return colorMode; }
  void SetColorMode(ColorModeEnum m);
  TextureModeEnum TextureMode() const noexcept { return textureMode; }
  void SetTextureMode(TextureModeEnum m);
  float Speed() const noexcept { return speed; }
  void SetSpeed(float v);
  void Refresh();

  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  std::vector<KestoEngine::UIVertex>* Modify(std::vector<KestoEngine::UIVertex>& verts);
  void OnEnable() override;
  void OnDisable() override;

 private:
  KestoEngine::Ref<KestoEngine::Texture> overlayTexture;
  ColorModeEnum colorMode = ColorModeEnum::Blend;
  TextureModeEnum textureMode = TextureModeEnum::Local;
  float speed = 0;
};

// Draws its graphic with a copy of the incoming material that has the UI clip keyword on.
class UIClipModifier : public KestoEngine::UIBehaviour, public KestoEngine::IMaterialModifier {
  KESTO_TYPE(UIClipModifier, KestoEngine::UIBehaviour)

 public:
  UIClipModifier() = default;
  KestoEngine::Ref<KestoEngine::Material> GetModifiedMaterial(
      const KestoEngine::Ref<KestoEngine::Material>& base) override;
  void OnDestroy() override;

 private:
  // One copy, made again only when the incoming material changes.
  KestoEngine::Ref<KestoEngine::Material> source_;
  KestoEngine::Ref<KestoEngine::Material> copy_;
};

// The mesh pass the vertex effects share: nothing unless the effect runs and the mesh has
// vertices; the triangle stream goes through `modify`, and a list it returns replaces the mesh.
void RunMeshPass(
    const KestoEngine::UIBehaviour& effect, KestoEngine::VertexHelper& vh,
    const std::function<std::vector<KestoEngine::UIVertex>*(std::vector<KestoEngine::UIVertex>&)>&
        modify);

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::UIOverlayTexture::TextureModeEnum, {"Local", 0}, {"GlobalTextArea", 1},
                 {"GlobalFullRect", 2})
