// Widgets for content loaded at run time and small animations: LoadRawImageURL fills a raw image
// from a local file or a web address; AccordionElement (a toggle) opens and closes a block,
// at once or growing over its Accordion's duration, and scrolls its scroll view to show an opened
// block; DelaySetDisactive hides its object a while after each showing; UIPrefabPanel only holds
// a reference to a panel.
#pragma once

#include <string>

#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/layout/LayoutGroup.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/routines/Routine.h"
#include "kesto/widgets/ScrollRect.h"
#include "kesto/widgets/Toggle.h"

namespace Corvath {

class LoadRawImageURL : public KestoEngine::ScriptComponent {
  KESTO_TYPE(LoadRawImageURL, KestoEngine::ScriptComponent)

 public:
  LoadRawImageURL() = default;
  static void Describe(KestoEngine::Fields<LoadRawImageURL>& fields);

  // The plain field: setting it loads nothing.
  std::string url;
  bool autoFitNativeSize = false;
  bool autoUpdateAspectRatio = false;
  bool autoDisable = true;

  const std::string& URL() const noexcept { return url; }
  // Loads a new address at once (an empty one only clears it); the same one does nothing.
  void SetURL(std::string address);

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Load(const std::string& address);
  void Apply(KestoEngine::Ref<KestoEngine::Texture2D> texture);
  void Fail();
  KestoEngine::Handle<KestoEngine::RawImage> rawImage_;
};

class Accordion : public KestoEngine::ScriptComponent {
  KESTO_TYPE(Accordion, KestoEngine::ScriptComponent)

 public:
  enum class Transition { Instant = 0, Tween = 1 };
  Accordion() = default;
  static void Describe(KestoEngine::Fields<Accordion>& fields);
  Transition transitionType = Transition::Instant;
  float transitionDuration = 0.3f;
};

class AccordionElement : public KestoEngine::Toggle {
  KESTO_TYPE(AccordionElement, KestoEngine::Toggle)

 public:
  AccordionElement() = default;
  static void Describe(KestoEngine::Fields<AccordionElement>& fields);

  KestoEngine::Handle<KestoEngine::LayoutElement> content;

  void Refresh() { OnStateChanged(IsOn()); }
  // The block's height when open, as the layout would give it.
  float GetExpandedHeight();
  void SetHeight(float h);
  float ScrollTarget() const noexcept { return normalizePosition_; }

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void OnStateChanged(bool on);
  void AdjustScroll();
  KestoEngine::Handle<KestoEngine::HorizontalOrVerticalLayoutGroup> contentLayout_;
  KestoEngine::Handle<Accordion> accordion_;
  KestoEngine::Handle<KestoEngine::ScrollRect> scrollRect_;
  float layoutSpacing_ = 0;
  float tweenFrom_ = 0, tweenTo_ = 0, spacingFrom_ = 0, spacingTo_ = 0;
  bool tweenActive_ = false;
  float tween_ = -1;  // idle
  int64_t tweenFrame_ = 0;
  float normalizePosition_ = -1;  // no scroll target
};

class DelaySetDisactive : public KestoEngine::ScriptComponent {
  KESTO_TYPE(DelaySetDisactive, KestoEngine::ScriptComponent)

 public:
  DelaySetDisactive() = default;
  static void Describe(KestoEngine::Fields<DelaySetDisactive>& fields);
  float delayTime = 5;  // game seconds
  void OnEnable() override;

 private:
  KestoEngine::Routine DelayDisEnable();
  KestoEngine::RoutineHandle pending_;
};

class UIPrefabPanel : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UIPrefabPanel, KestoEngine::ScriptComponent)

 public:
  UIPrefabPanel() = default;
  static void Describe(KestoEngine::Fields<UIPrefabPanel>& fields);
  KestoEngine::Handle<KestoEngine::SceneObject> panel;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::Accordion::Transition, {"Instant", 0}, {"Tween", 1})
