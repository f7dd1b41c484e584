/*
 * Ties a configurable feature to the Features registry: Startup registers it afresh, while Stop
 * and destruction take it out.
 */
#include "render/features/BaseScriptableRender.h"

#include "render/features/Features.h"

namespace RazEngine {

KESTO_DEFINE_TYPE(BaseScriptableRender)

BaseScriptableRender::~BaseScriptableRender() {
  if (Features::Instance().IsInitialized()) Features::Instance().RemoveFeature(this);
}

void BaseScriptableRender::Startup() {
  Features::Instance().RemoveFeature(this);
  // The null trigger counts as agreeing, and false leaves the quality check on.
  Features::Instance().AddFeature(this, cameraTagFlag, passEvent, isExecuteInEditMode, nullptr,
                                  false);
}

void BaseScriptableRender::Stop() { Features::Instance().RemoveFeature(this); }

}  // namespace RazEngine
