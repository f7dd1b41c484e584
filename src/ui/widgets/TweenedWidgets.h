// Small components animated by tweens: FloatTween bobs many objects with one shared value;
// UITweener slides (and optionally fades) elements in from an offset each time it is enabled;
// ShrinkButton folds and unfolds a row of buttons with a toggle and shows a red dot when one of
// them carries one.
#pragma once

#include <vector>

#include "kesto/canvas/UIRect.h"
#include "kesto/scene/Component.h"
#include "kesto/tween/Ease.h"
#include "kesto/tween/Tween.h"
#include "kesto/widgets/Toggle.h"

namespace Corvath {

class FloatTween : public KestoEngine::ScriptComponent {
  KESTO_TYPE(FloatTween, KestoEngine::ScriptComponent)

 public:
  FloatTween() = default;
  static void Describe(KestoEngine::Fields<FloatTween>& fields);

  float distance = 10;
  KestoEngine::Vector3 originalPos{0};
  // Shared by every instance.
  static float floatValue;    // -1 to 1
  static int behaviourCount;  // instances enabled
  static int speed;           // sweeps a second; 0 counts as 1
  static void SetSpeed(int newSpeed) { speed = newSpeed; }
  // The one shared tween; none while no instance has been enabled.
  static KestoEngine::Tween* SharedTween();

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
};

struct UITweenerItem {
  static constexpr const char* kRecordName = "UITweenerItem";
  enum class MoveTypeEnum { LeftToRight = 0, RightToLeft = 1, TopToDown = 2, DownToTop = 3 };
  KestoEngine::Handle<KestoEngine::UIRect> targetRect;
  MoveTypeEnum moveType = MoveTypeEnum::LeftToRight;
  uint32_t distance = 0;
  // The tween library's ease numbers.
  int32_t ease = static_cast<int32_t>(KestoEngine::Ease::OutQuad);
  bool isAlpha = false;
  int32_t alphaEase = static_cast<int32_t>(KestoEngine::Ease::Linear);
  float moveTime = 0.3f;
  static void Describe(KestoEngine::Fields<UITweenerItem>& fields);
};

class UITweener : public KestoEngine::ScriptComponent {
  KESTO_TYPE(UITweener, KestoEngine::ScriptComponent)

 public:
  UITweener() = default;
  static void Describe(KestoEngine::Fields<UITweener>& fields);

  KestoEngine::Handle<KestoEngine::UIRect> rect;
  bool play = false;
  std::vector<UITweenerItem> itemList;
  size_t Running() const noexcept { return tweenerList_.size(); }

  void OnCreate() override;
  void OnEnable() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void Play();
  void StartItem(const UITweenerItem& item);
  void Forget(KestoEngine::Tween* t);
  std::vector<KestoEngine::Ref<KestoEngine::Tween>> tweenerList_;
};

struct ShrinkTransList {
  static constexpr const char* kRecordName = "ShrinkTransList";
  KestoEngine::Handle<KestoEngine::SceneObject> gameObj;   // the button
  KestoEngine::Handle<KestoEngine::SceneObject> move;      // the part that slides
  KestoEngine::Handle<KestoEngine::SceneObject> redPoint;  // the button's red dot
  KestoEngine::SceneObject* GetGameObj() const { return gameObj.TryGet(); }
  KestoEngine::SceneObject* GetMoveObj() const { return move.TryGet(); }
  KestoEngine::SceneObject* GetRedPointObj() const { return redPoint.TryGet(); }
  static void Describe(KestoEngine::Fields<ShrinkTransList>& fields);
};

class ShrinkButton : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ShrinkButton, KestoEngine::ScriptComponent)

 public:
  ShrinkButton() = default;
  static void Describe(KestoEngine::Fields<ShrinkButton>& fields);

  int normalWidth = 0;
  int spaceing = 0;
  float changeTime = 0.5f;
  KestoEngine::Handle<KestoEngine::SceneObject> redPoint;
  std::vector<ShrinkTransList> transList;

  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnToggle(bool on);
  void Apply(bool on);
  void UpdateRedPoint();
  void KillAll();
  KestoEngine::Handle<KestoEngine::Toggle> toggle_;
  std::vector<KestoEngine::Ref<KestoEngine::Tween>> tweenList_;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::UITweenerItem::MoveTypeEnum, {"LeftToRight", 0}, {"RightToLeft", 1},
                 {"TopToDown", 2}, {"DownToTop", 3})
