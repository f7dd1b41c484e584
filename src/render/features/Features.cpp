/*
 * Keeps the list of registered features and calls those that fit the current camera. An entry runs
 * when its camera filter, quality switch and trigger all agree; the monitor and dispose steps need
 * only the quality switch. Each walk raises isFeaturesExecuing, and while it is up additions and
 * removals go to waiting lists, so linkList does not change under the loop. The MonitorRenderEnd
 * step closes the frame: it resets the remembered trigger answers and then merges the waiting
 * lists.
 */
#include "render/features/Features.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "render/PipelineContext.h"
#include "render/passes/Cameras.h"
#include "render/settings/RazFeaturesProfile.h"

namespace RazEngine {

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  size_t colon = full.rfind("::");
  // For "RazEngine::SSAO" the last "::" is at index 9, so the text from index 11, "SSAO", is
  // returned.
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

Features& Features::Instance() {
  static Features* impl = [] {
    static Features f;
    f.Initialize();
    KestoEngine::Shutdown::Register([] {
      // Lowered first because Initialize returns at once while it is set. The registry is then
      // empty but usable again after shutdown.
      f.isInitialized = false;
      f.overrideSkybox_ = nullptr;
      f.tempFeatureItems.clear();
      f.Initialize();
    });
    return &f;
  }();
  return *impl;
}

void Features::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  // The old entries go after the lists are new: a feature they held alive may unregister
  // itself as it goes.
  std::vector<FeatureItem> oldLinks = std::move(linkList), oldWaiting = std::move(waitAddLinkList);
  linkList.clear();
  waitAddLinkList.clear();
  waitDelLinkList.clear();
  isFeaturesExecuing = false;
}

void Features::AddFeature(IFeature* feature, int32_t cameraTagFlag, PassEvent passEvent,
                          bool isExecuteInEditMode, IFeatureTrigger* featureTrigger,
                          bool ignoreQualityCheck) {
  InternalAddFeature({}, feature, nullptr, cameraTagFlag, passEvent, isExecuteInEditMode,
                     featureTrigger, ignoreQualityCheck);
}

void Features::InternalAddFeature(const std::string& featureName, IFeature* feature,
                                  KestoEngine::Camera* camera, int32_t cameraTagFlag,
                                  PassEvent passEvent, bool isExecuteInEditMode,
                                  IFeatureTrigger* featureTrigger, bool ignoreQualityCheck) {
  if (!feature) {
    KestoEngine::Log::Error("[Features] AddFeature，feauter is null");
    return;
  }
  auto same = [&](const FeatureItem& i) {
    // One feature may be registered at several pass events, but only once at each. The waiting
    // additions are searched too, so a second request during the same walk is also refused.
    return i.passEvent == passEvent && i.feature == feature;
  };
  if (std::any_of(linkList.begin(), linkList.end(), same) ||
      std::any_of(waitAddLinkList.begin(), waitAddLinkList.end(), same)) {
    KestoEngine::Log::Error("[Features] AddFeature，不允许重复添加Feature到同个pass中");
    return;
  }
  FeatureItem item;
  item.camera = camera;
  KestoEngine::Camera* main = Cameras::mainCamera();
  item.isMainCamera = KestoEngine::Alive(camera) ? camera == main : !KestoEngine::Alive(main);
  item.isExecuteInEditMode = isExecuteInEditMode;
  item.passEvent = passEvent;
  item.feature = feature;
  // IFeature is polymorphic, so typeid gives the concrete class, and that is the name a profile
  // has to list.
  item.featureType = typeid(*feature);
  item.featureFullName = FullTypeName(item.featureType);
  item.featureName = featureName;
  item.cameraTagFlag = cameraTagFlag;
  item.featureTrigger = featureTrigger;
  item.profillingName = SimpleTypeName(typeid(*feature));
  item.ignoreQualityCheck = ignoreQualityCheck;
  // Stays null for a feature that is not reference counted; its owner must then keep it alive
  // until the entry is gone.
  item.keepAlive = dynamic_cast<const KestoEngine::RefCounted*>(feature);
  (isFeaturesExecuing ? waitAddLinkList : linkList).push_back(std::move(item));
}

void Features::RemoveFeature(IFeature* feature) {
  auto erase = [&](std::vector<FeatureItem>& v) {
    // Runs backwards so that an erase shifts only entries already looked at. All entries of the
    // feature go, whatever their pass event.
    for (size_t i = v.size(); i-- > 0;)
      if (v[i].feature == feature) v.erase(v.begin() + static_cast<ptrdiff_t>(i));
  };
  if (isFeaturesExecuing) {
    // An addition still waiting can be dropped at once, since no walk iterates that list. The live
    // entry stays in linkList and may still be called until the merge.
    erase(waitAddLinkList);
    waitDelLinkList.push_back(feature);
  } else {
    erase(linkList);
  }
}

void Features::TryHandleWaitLinkList() {
  if (isFeaturesExecuing) return;
  for (FeatureItem& i : waitAddLinkList) linkList.push_back(std::move(i));
  waitAddLinkList.clear();
  // The running flag is down here, so RemoveFeature erases from linkList directly and does not
  // append to the list being walked.
  for (size_t i = waitDelLinkList.size(); i-- > 0;) RemoveFeature(waitDelLinkList[i]);
  waitDelLinkList.clear();
}

bool Features::IsVisitCamera(const FeatureItem& item, const PipelineContext& context) {
  // Any one of the four filters is enough. For the last, CameraTag::MainCamera is 3, and 1 << 3 is
  // 8, which is kTagMainCamera.
  return (item.camera && item.camera == context.camera) ||
         (item.isMainCamera && context.isMainCamera) ||
         (item.isExecuteInEditMode && context.isEditModeCamera) ||
         (item.cameraTagFlag & (1 << static_cast<int>(context.cameraTag))) != 0;
}

bool Features::IsQualityOpen(const FeatureItem& item, const PipelineContext& context) {
  if (item.ignoreQualityCheck) return true;
  if (!item.featureName.empty()) return context.featuresSetting().IsQualityEnable(item.featureName);
  // Without a profile, a feature subject to the check stays off; only ignoreQualityCheck gets past
  // this.
  if (!context.razFeaturesSettings) return false;
  return context.razFeaturesSettings->IsQualityEnable(item.featureFullName);
}

bool Features::FeatureItem::IsTrigger(PipelineContext& context) {
  if (!featureTrigger) return true;
  // The trigger is asked at most once between two Clear calls, so the answer given for the first
  // camera that reaches it also holds for the frame's later cameras and steps.
  if (triggerAsked) return triggerAnswer;
  triggerAnswer = featureTrigger->OnCheckTrigger(context);
  triggerAsked = true;
  return triggerAnswer;
}

bool Features::IsExecuteInPass(PipelineContext& context, FeatureItem& item) {
  return IsVisitCamera(item, context) && IsQualityOpen(item, context) && item.IsTrigger(context);
}

int32_t Features::GetAttributeFlag(PipelineContext& context) {
  int32_t flag = 0;
  // Combines the wishes of the features that would run for this camera, whatever their pass event:
  // kAttrIntermediate (1) with kAttrExpensivePreDepthMap (16) gives 17.
  for (FeatureItem& item : linkList)
    if (IsExecuteInPass(context, item)) flag |= item.feature->GetAttributeFlag(context);
  return flag;
}

namespace {
// Marks the registry running for the length of a walk; a throwing feature leaves it set until
// the next walk completes, as registrations made in between must wait.
struct Running {
  bool& flag;
  explicit Running(bool& f) : flag(f) { flag = true; }
  void Done() { flag = false; }
};
}  // namespace

void Features::Execute(PassEvent passEvent, PipelineContext& context) {
  Running running(isFeaturesExecuing);
  // Entries are only appended to linkList outside a run, so indices stay valid.
  for (size_t i = 0; i < linkList.size(); ++i) {
    FeatureItem& item = linkList[i];
    if (item.passEvent != passEvent || !IsExecuteInPass(context, item)) continue;
    // With this flag, the first fitting entry of a type in list order runs and later ones of the
    // same type are skipped for this pass event. The list of types seen is emptied after the walk.
    if (item.feature->GetAttributeFlag(context) & kAttrSingleInPassEvent) {
      if (std::find(tempFeatureItems.begin(), tempFeatureItems.end(), item.featureType) !=
          tempFeatureItems.end())
        continue;
      tempFeatureItems.push_back(item.featureType);
    }
    item.feature->Execute(passEvent, context);
  }
  tempFeatureItems.clear();
  running.Done();
}

void Features::Execute(ProcessStep step, PipelineContext& context) {
  Running running(isFeaturesExecuing);
  const bool perCamera = step == ProcessStep::CameraRenderBegin ||
                         step == ProcessStep::CamerRender || step == ProcessStep::CamerRenderEnd;
  for (size_t i = 0; i < linkList.size(); ++i) {
    FeatureItem& item = linkList[i];
    // Applies to every step, so a feature whose switch is off misses the monitor and dispose steps
    // as well.
    if (!IsQualityOpen(item, context)) continue;
    if (perCamera && !(IsVisitCamera(item, context) && item.IsTrigger(context))) continue;
    item.feature->Execute(step, context);
  }
  running.Done();
  if (step == ProcessStep::MonitorRenderEnd) {
    // Must follow Done, because TryHandleWaitLinkList returns without merging while the running
    // flag is up.
    for (FeatureItem& item : linkList) item.Clear();
    TryHandleWaitLinkList();
  }
}

}  // namespace RazEngine
