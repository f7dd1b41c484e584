// The registry of pipeline features: objects that run at one pass event of a camera's drawing,
// for the cameras their filter names, when their quality switch is on and their trigger agrees.
// Registrations and removals made while features run are applied at the end of the frame. It
// also keeps the one sky override.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "kesto/base/objects/Ref.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "render/PipelineTypes.h"

namespace RazEngine {

class Features : public IExecute {
 public:
  struct FeatureItem {
    KestoEngine::Camera* camera = nullptr;
    bool isMainCamera = false;
    bool isExecuteInEditMode = false;
    PassEvent passEvent = PassEvent::BeforeEarlyDrawPass;
    IFeature* feature = nullptr;
    std::type_index featureType = typeid(void);
    std::string featureName;
    std::string featureFullName;  // what a quality profile names the type by
    int32_t cameraTagFlag = 0;
    bool triggerAsked = false, triggerAnswer = false;
    IFeatureTrigger* featureTrigger = nullptr;
    std::string profillingName;
    bool ignoreQualityCheck = false;
    // Holds a counted feature until its entry goes, so a removal asked for during the frame
    // cannot free it while it is still called that frame.
    KestoEngine::Ref<const KestoEngine::RefCounted> keepAlive;

    bool IsTrigger(PipelineContext& context);
    void Clear() { triggerAsked = false; }
  };

  static Features& Instance();
  void Initialize();
  void Dispose() { isInitialized = false; }
  bool IsInitialized() const noexcept { return isInitialized; }

  void AddFeature(IFeature* feature, int32_t cameraTagFlag, PassEvent passEvent,
                  bool isExecuteInEditMode, IFeatureTrigger* featureTrigger,
                  bool ignoreQualityCheck);
  void RemoveFeature(IFeature* feature);
  void SetOverrideSkybox(ISkybox* overrideSkybox) { overrideSkybox_ = overrideSkybox; }
  ISkybox* GetOVerrideSkybox() const noexcept { return overrideSkybox_; }

  void Execute(PassEvent passEvent, PipelineContext& pipelineContext);
  void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
  int32_t GetAttributeFlag(PipelineContext& pipelineContext);

  static bool IsVisitCamera(const FeatureItem& item, const PipelineContext& context);
  static bool IsQualityOpen(const FeatureItem& item, const PipelineContext& context);
  static bool IsExecuteInPass(PipelineContext& context, FeatureItem& item);

  const std::vector<FeatureItem>& LinkList() const noexcept { return linkList; }
  bool IsFeaturesExecuing() const noexcept { return isFeaturesExecuing; }

 private:
  void InternalAddFeature(const std::string& featureName, IFeature* feature,
                          KestoEngine::Camera* camera, int32_t cameraTagFlag, PassEvent passEvent,
                          bool isExecuteInEditMode, IFeatureTrigger* featureTrigger,
                          bool ignoreQualityCheck);
  void TryHandleWaitLinkList();

  ISkybox* overrideSkybox_ = nullptr;
  std::vector<FeatureItem> linkList, waitAddLinkList;
  std::vector<IFeature*> waitDelLinkList;
  bool isFeaturesExecuing = false;
  bool isInitialized = false;
  std::vector<std::type_index> tempFeatureItems;
};

// The simple type name of an object, for profiling names.
std::string SimpleTypeName(const std::type_info& type);

}  // namespace RazEngine
