// Flowing rich text out of many small UI pieces: rich text is cut into text items that each fit
// the room left in the current row of the flow layout on the same object, the open tag closed
// and reopened at each cut; a newline becomes a spacer that fills the rest of the row; objects
// made by scripts join the flow. Text items and spacers are recycled through one cache shared by
// every group (30 of each), kept under a pool object while one is set.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class FlowLayoutGroup2;

class RichTextGroup2 : public KestoEngine::ScriptComponent {
  KESTO_TYPE(RichTextGroup2, KestoEngine::ScriptComponent)

 public:
  using BackPool = KestoEngine::ActionOf<KestoEngine::SceneObject*>;
  static constexpr int kCacheLimit = 30;

  RichTextGroup2() = default;
  static void Describe(KestoEngine::Fields<RichTextGroup2>& fields);

  KestoEngine::Handle<KestoEngine::UIText> textPrefab;

  // For every group: where cached objects wait, and who takes back objects that are neither
  // text items nor spacers on Clear.
  static void SetPool(KestoEngine::Transform* poolTransform, BackPool backPoolCallback);
  // Forgets the pool object, the callback and both caches (the cached objects stay).
  static void ClearPool();
  static int TextItemCacheCount();
  static int NewLineCacheCount();

  void Clear();
  void AddText(const std::string& text);
  void AddObject(KestoEngine::SceneObject* go);
  void AddTextObject(const std::string& text, float width);
  void AddNewLine();
  // off_x plus the advances of the text's characters outside markup.
  float GetTextBtnWidth(KestoEngine::UIText* textPre, float off_x);
  void UpdateRowLastWidth(float width);
  const std::vector<KestoEngine::Handle<KestoEngine::SceneObject>>& Childrens() const {
    return childrens_;
  }
  float RowLastWidth() const noexcept { return lastRowWidth_; }

 private:
  FlowLayoutGroup2* Flow();
  static void PushPool(std::vector<KestoEngine::Handle<KestoEngine::SceneObject>>& childrens);
  static KestoEngine::SceneObject* PopPool(const std::string& type);
  float Advance(KestoEngine::Font* font, char32_t c, int size, KestoEngine::FontStyle style);

  KestoEngine::Handle<FlowLayoutGroup2> flowLayout_;
  std::vector<KestoEngine::Handle<KestoEngine::SceneObject>> childrens_;
  float lastRowWidth_ = 0;
};

}  // namespace Corvath
