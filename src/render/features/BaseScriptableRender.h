// The base of the configurable features a pipeline asset lists: each registers itself at its own
// pass event for its camera roles, with the quality check applied. Does nothing by itself;
// subclasses draw.
#pragma once

#include "kesto/assets/Content.h"
#include "render/PipelineTypes.h"

namespace RazEngine {

class BaseScriptableRender : public KestoEngine::DataAsset, public IFeature {
  KESTO_TYPE(BaseScriptableRender, KestoEngine::DataAsset)

 public:
  BaseScriptableRender() = default;
  ~BaseScriptableRender() override;

  int32_t cameraTagFlag = kTagMainCamera;
  PassEvent passEvent = PassEvent::AfterRenderingOpaques;
  bool isExecuteInEditMode = false;
  int32_t attributeFlag = 0;
  bool isDirty = true;

  // The authored fields every feature has; each feature's Describe starts with them.
  template <class T>
  static void DescribeBase(KestoEngine::Fields<T>& fields) {
    fields
        .Add("cameraTagFlag", &T::cameraTagFlag,
             "the camera roles the feature runs for, one bit a role")
        .Add("passEvent", &T::passEvent, "the point in a camera's frame the feature runs at")
        .Add("isExecuteInEditMode", &T::isExecuteInEditMode, "also runs for the edit-mode camera")
        .Add("attributeFlag", &T::attributeFlag,
             "extra camera attributes the feature asks for, such as an intermediate target");
  }

  // Re-registers: removes its entries, then registers at its pass event (to the list's end).
  void Startup();
  void Stop();

  void Execute(PassEvent, PipelineContext&) override {}
  void Execute(ProcessStep, PipelineContext&) override {}
  int32_t GetAttributeFlag(PipelineContext&) override { return attributeFlag; }
};

}  // namespace RazEngine
