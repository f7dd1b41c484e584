/*
 * Checks that a UI water surface has what it needs and hands it one of a few numbered tokens
 * shared by all instances. The first frame, and each later enabling, runs CheckValid and then
 * starts a routine that waits for the UI camera before setting _isEnable. Disabling or destroying
 * the object returns its token to the static pool.
 */
#include "render/features/reflections/UIReflection.h"

#include "core/TransformExtensions.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/physics/Collider.h"
#include "kesto/scene/SceneObject.h"
#include "render/passes/Cameras.h"

namespace RazEngine {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIReflection)

int32_t UIReflection::_reflectionTextureId = 0;
std::deque<int32_t> UIReflection::_tokenPool;
int32_t UIReflection::_maxToken = 0;

namespace {
// Registers the reset during static initialisation, so token numbering starts from 0 again after a
// shutdown.
const bool kReset = [] {
  Shutdown::Register([] {
    UIReflection::_tokenPool.clear();
    UIReflection::_maxToken = 0;
  });
  return true;
}();
}  // namespace

void UIReflection::Describe(Fields<UIReflection>& f) {
  f.Add("m_ReflectLayers", &UIReflection::m_ReflectLayers, kInertField)
      .Add("clipOffset", &UIReflection::clipOffset, kInertField)
      .Add("triggerCollider", &UIReflection::triggerCollider,
           "taken from this object when unset; otherwise unused");
}

void UIReflection::OnCreate() {
  if (!triggerCollider) triggerCollider = GetSceneObject()->GetComponent<Collider>();
  if (auto* r = GetSceneObject()->GetComponent<MeshRenderer>()) bounds = r->WorldBounds();
  if (_reflectionTextureId == 0) _reflectionTextureId = PropertyIds::Get("_UIRefelctionTexture");
}

void UIReflection::OnFirstFrame() {
  // An OnEnable before the first frame does nothing because _start is still false. If both ran
  // EnableStep, the second token would overwrite the first, which would never return to the pool.
  _start = true;
  EnableStep();
}

void UIReflection::OnEnable() {
  if (_start) EnableStep();
}

void UIReflection::EnableStep() {
  CheckValid();
  StartRoutine(WaitUICamera());
}

Routine UIReflection::WaitUICamera() {
  co_await Wait::Until([] { return Cameras::uiCamera() != nullptr; });
  _isEnable = true;
}

bool UIReflection::CheckValid() {
  const std::string where = Corvath::TransformExtensions::GetHierarchyName(GetTransform());
  auto* renderer = GetSceneObject()->GetComponent<Renderer>();
  if (!renderer) {
    Log::Error("[WaterReflection] 附着物体不包含Renderer！于物体{}！", where);
    return false;
  }
  if (!waterMaterial) {
    const auto& own =
        renderer->GetSharedMaterial() ? renderer->GetMaterials() : renderer->MaterialInstances();
    if (!own.empty()) waterMaterial = own.front();
  }
  if (!waterMaterial) {
    Log::Error("[WaterReflection] 请提供材质球！于物体{}！", where);
    return false;
  }
  if (!waterMaterial->HasProperty("_UIRefelctionTexture")) {
    Log::Warning("[WaterReflection] 请在水的shader提供_WaterRefelctionTexture贴图属性！于物体{}",
                 where);
    return false;
  }
  // The checks above come first, so a surface that fails them takes no token. Returned tokens are
  // reused, oldest first, before new ones are made; with _maxCount at 3 the new ones are 0, 1 and
  // 2, and a fourth surface gets none until one comes back.
  if (!_tokenPool.empty()) {
    _token = _tokenPool.front();
    _tokenPool.pop_front();
  } else if (_maxToken <= _maxCount - 1) {
    _token = _maxToken++;
  } else {
    Log::Warning("[WaterReflection] 请不要在一个场景里使用超过{}个反射水！", _maxCount - 1);
    return false;
  }
  renderTextureName = "_UIRefelctionTexture_" + std::to_string(_token);
  _isValid = true;
  return true;
}

void UIReflection::GiveBackToken() {
  // -1 means no token is held. Disabling and then destroying therefore returns it once; twice in
  // the pool, it could go to two surfaces.
  if (_token < 0) return;
  _tokenPool.push_back(_token);
  _token = -1;
}

void UIReflection::OnDisable() {
  GiveBackToken();
  _isEnable = false;
}

void UIReflection::OnDestroy() {
  GiveBackToken();
  waterMaterial = nullptr;
}

}  // namespace RazEngine
