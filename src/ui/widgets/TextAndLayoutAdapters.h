// Small components that fit the interface to the device and adjust text: SafeAreaAdpater keeps a
// full-screen panel inside the safe area; ResolutionAdapter picks whether a canvas scales by
// width or height; ResolutionImageAdapter scales a raw image to cover its rectangle;
// TextInputLimitChar limits a field by a weighted character count; TextSpacing and VirticalText
// re-lay a text's glyphs (letter spacing, vertical columns); KGUIText draws only the glyph quads
// that show; RadialLayoutGroup places its children on a circle.
#pragma once

#include <string>

#include "core/containers/ObjectPool.h"
#include "kesto/base/Callback.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/CanvasScaler.h"
#include "kesto/canvas/graphics/MeshEffects.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/layout/LayoutGroup.h"
#include "kesto/widgets/InputField.h"

namespace Corvath {

class SafeAreaAdpater : public KestoEngine::ScriptComponent {
  KESTO_TYPE(SafeAreaAdpater, KestoEngine::ScriptComponent)

 public:
  SafeAreaAdpater() = default;

  // The adapter on `o`, added when missing.
  static SafeAreaAdpater* Bind(KestoEngine::SceneObject* o);
  static void SetSafeAreaChangeCallBack(KestoEngine::Action callback);
  // Shared by every adapter.
  static KestoEngine::Vector2 referenceResolution;
  static KestoEngine::Rect referenceSafeArea;  // reference units
  static bool hasSafeArea;

  void OnCreate() override;
  void OnUpdate() override;

 private:
  static void RefreshDevice();
  bool ChangeDue();
  void Apply();
  KestoEngine::Handle<KestoEngine::UIRect> rectTransform_;
};

class ResolutionAdapter : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ResolutionAdapter, KestoEngine::ScriptComponent)

 public:
  ResolutionAdapter() = default;
  void OnFirstFrame() override;
};

class ResolutionImageAdapter : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ResolutionImageAdapter, KestoEngine::ScriptComponent)

 public:
  ResolutionImageAdapter() = default;
  static void Describe(KestoEngine::Fields<ResolutionImageAdapter>& fields);

  KestoEngine::Handle<KestoEngine::RawImage> rawimage;
  bool is_limit_scale = false;

  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  void Adapt();
};

class TextInputLimitChar : public KestoEngine::ScriptComponent {
  KESTO_TYPE(TextInputLimitChar, KestoEngine::ScriptComponent)

 public:
  TextInputLimitChar() = default;
  static void Describe(KestoEngine::Fields<TextInputLimitChar>& fields);

  int maxCharacters = 6;
  // The prefix of `text` whose weight (an ASCII character 0.65, any other UTF-16 unit 1) stays
  // within `max`; a surrogate pair is kept whole or dropped whole.
  static std::string Trimmed(const std::string& text, int max);

  void OnValueChange(const std::string& text);
  void OnEditEnd();
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Trim();
  KestoEngine::Handle<KestoEngine::InputField> textInput_;
};

class TextSpacing : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(TextSpacing, KestoEngine::BaseMeshEffect)

 public:
  TextSpacing() = default;
  static void Describe(KestoEngine::Fields<TextSpacing>& fields);
  float _textSpacing = 1;
  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
};

class VirticalText : public KestoEngine::BaseMeshEffect {
  KESTO_TYPE(VirticalText, KestoEngine::BaseMeshEffect)

 public:
  enum class PosType { leftToRight = 0, righTotLeft = 1 };

  VirticalText() = default;
  static void Describe(KestoEngine::Fields<VirticalText>& fields);

  float spacing = 1;  // step between the characters of a column, in font sizes
  PosType orientation = PosType::leftToRight;
  // Worked out again at every mesh pass.
  float lineSpacing = 1, textSpacing = 1, xOffset = 0, yOffset = 0;

  void ModifyMesh(KestoEngine::VertexHelper& vh) override;
  // Moves the quad of character i so that its centre lies at (x, y).
  static void ModifyText(KestoEngine::VertexHelper& vh, int i, float y, float x);
};

// A text whose generators come from a pool all such texts share, while it is enabled.
class KGUIText : public KestoEngine::UIText {
  KESTO_TYPE(KGUIText, KestoEngine::UIText)

 public:
  KGUIText() = default;
  ~KGUIText() override;

  // The generators released texts gave back; each is forgotten as it comes back.
  static ObjectPool<KestoEngine::TextGenerator>& s_TextGeneratorPool();

  // The component's generators, taken from the pool on first use.
  KestoEngine::TextGenerator& cachedTextGenerator();
  KestoEngine::TextGenerator& cachedTextGeneratorForLayout();

  float PreferredWidth() override;
  float PreferredHeight() override;
  void OnDisable() override;

 protected:
  void OnPopulateMesh(KestoEngine::VertexHelper& vh) override;

 private:
  void GiveBack();
  KestoEngine::TextGenerator* textCache_ = nullptr;
  KestoEngine::TextGenerator* textCacheForLayout_ = nullptr;
};

class RadialLayoutGroup : public KestoEngine::LayoutGroup {
  KESTO_TYPE(RadialLayoutGroup, KestoEngine::LayoutGroup)

 public:
  RadialLayoutGroup() = default;
  static void Describe(KestoEngine::Fields<RadialLayoutGroup>& fields);

  float distance = 0;
  float minAngle = 0, maxAngle = 0, startAngle = 0;  // degrees

  void CalculateLayoutInputVertical() override {}
  void SetLayoutHorizontal() override { Place(); }
  void SetLayoutVertical() override { Place(); }

 private:
  void Place();
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::VirticalText::PosType, {"leftToRight", 0}, {"righTotLeft", 1})
