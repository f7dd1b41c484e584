// A reflective water surface shown in the UI: it checks its renderer and material, holds one of
// three reflection slots (tokens) while enabled and waits for the UI camera, but draws nothing:
// its feature members are empty and it never registers as a feature.
#pragma once

#include <deque>
#include <string>

#include "kesto/base/geometry/Bounds.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"
#include "render/PipelineTypes.h"

namespace KestoEngine {
class Collider;
}

namespace RazEngine {

class UIReflection : public KestoEngine::ScriptComponent, public IFeature, public IFeatureTrigger {
  KESTO_TYPE(UIReflection, KestoEngine::ScriptComponent)

 public:
  static constexpr int32_t _maxCount = 3;
  UIReflection() = default;
  static void Describe(KestoEngine::Fields<UIReflection>& fields);

  uint32_t m_ReflectLayers = 0xffffffffu;  // not read
  float clipOffset = 0;                    // not read
  KestoEngine::Handle<KestoEngine::Collider> triggerCollider;
  int32_t _token = -1;
  bool _isEnable = false, _isValid = false, _isActive = false, _start = false;
  KestoEngine::Ref<KestoEngine::Material> waterMaterial;
  KestoEngine::Ref<KestoEngine::RenderTexture> reflectTexture;  // never made
  std::string renderTextureName;
  KestoEngine::Bounds bounds;

  void Execute(PassEvent, PipelineContext&) override {}
  void Execute(ProcessStep, PipelineContext&) override {}
  int32_t GetAttributeFlag(PipelineContext&) override { return kAttrNone; }
  bool OnCheckTrigger(PipelineContext&) override { return true; }
  void ResetReflection() {}
  bool CheckValid();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static int32_t _reflectionTextureId;
  static std::deque<int32_t> _tokenPool;
  static int32_t _maxToken;

 private:
  void EnableStep();
  void GiveBackToken();
  KestoEngine::Routine WaitUICamera();
};

}  // namespace RazEngine
