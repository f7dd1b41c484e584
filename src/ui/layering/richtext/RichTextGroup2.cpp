/*
 * Cuts text to the width left in the current row and feeds the pieces, spacers and script objects
 * to the flow layout as children. AddText measures glyph by glyph and calls AddTextObject at each
 * cut. lastRowWidth_ is this class's own running estimate of how full the row is, kept apart from
 * the flow's last-row width, which AddNewLine uses. childrens_ lists what was added; Clear empties
 * it into the shared pool or destroys the objects. AddText needs both the flow component and the
 * text template to be there.
 */
#include "ui/layering/richtext/RichTextGroup2.h"

#include "core/TransformExtensions.h"
#include "core/text/Utf8.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/layout/LayoutGroup.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "ui/layering/richtext/FlowLayoutGroup2.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(RichTextGroup2)

namespace {

constexpr const char* kTextItem = "RichTextItem";
constexpr const char* kNewLine = "RichTextNewLine";

struct Pool {
  Handle<Transform> poolTransform;
  RichTextGroup2::BackPool backPoolCallback;
  std::vector<Handle<SceneObject>> textCache;
  std::vector<Handle<SceneObject>> newLineCache;
};

Pool& P() {
  // Made on first use and never deleted, so late callers still find it; the shutdown hook empties
  // the handles and the callback instead.
  static Pool* p = [] {
    auto* made = new Pool();
    Shutdown::Register([] { RichTextGroup2::ClearPool(); });
    return made;
  }();
  return *p;
}

// The end of the tag that starts at `lt`, or npos when it is never closed (then plain text).
size_t TagEnd(const std::string& text, size_t lt) {
  // A tag opener as the last character is plain text; a result other than npos guarantees that a
  // character follows the opener, which AddText relies on when it looks for a slash.
  if (lt + 1 >= text.size()) return std::string::npos;
  return text.find('>', lt + 1);
}

}  // namespace

void RichTextGroup2::Describe(Fields<RichTextGroup2>& fields) {
  fields.Add("textPrefab", &RichTextGroup2::textPrefab,
             "the text every item copies, and measures with");
}

void RichTextGroup2::SetPool(Transform* poolTransform, BackPool backPoolCallback) {
  P().poolTransform = poolTransform;
  P().backPoolCallback = std::move(backPoolCallback);
}

void RichTextGroup2::ClearPool() {
  Pool& p = P();
  p.poolTransform = nullptr;
  p.backPoolCallback = BackPool();
  p.textCache.clear();
  p.newLineCache.clear();
}

int RichTextGroup2::TextItemCacheCount() { return static_cast<int>(P().textCache.size()); }
int RichTextGroup2::NewLineCacheCount() { return static_cast<int>(P().newLineCache.size()); }

FlowLayoutGroup2* RichTextGroup2::Flow() {
  if (!flowLayout_) flowLayout_ = GetComponent<FlowLayoutGroup2>();
  return flowLayout_.TryGet();
}

float RichTextGroup2::Advance(Font* font, char32_t c, int size, FontStyle style) {
  GlyphInfo g;
  if (!font->GetGlyph(c, size, style, g)) {
    std::string ch;
    AppendUtf8(ch, c);
    Log::Warning("Can not get character info: {0}, {1}", ch, font->GetName());
  }
  return static_cast<float>(Mathf::RoundToInt(g.advance));
}

void RichTextGroup2::AddText(const std::string& text) {
  FlowLayoutGroup2* flow = Flow();
  UIText* prefab = textPrefab.TryGet();
  if (!flow || !prefab) {
    Log::Error("[RichTextGroup2] {} needs a FlowLayoutGroup2 and a text template",
               GetSceneObject()->GetName());
    return;
  }
  Font* font = prefab->GetFont() ? prefab->GetFont() : Font::Default();
  const int size = prefab->GetFontSize();
  const FontStyle style = prefab->fontStyle;
  const float W = flow->WorkingRowWidth();
  std::string builder, openTag, tagName;
  float width = 0;
  // Each new piece starts with the remembered tag: a cut inside color=red ends one piece with the
  // closing color tag and begins the next with color=red again.
  auto restart = [&] {
    builder.clear();
    if (!openTag.empty()) builder += "<" + openTag + ">";
    width = 0;
  };
  auto closeTag = [&] {
    if (!tagName.empty()) builder += "</" + tagName + ">";
  };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      // The text before the newline goes out first, so the spacer comes after it; AddNewLine
      // leaves lastRowWidth_ alone, hence the reset here.
      closeTag();
      AddTextObject(builder, width);
      lastRowWidth_ = 0;
      AddNewLine();
      restart();
      ++i;
      continue;
    }
    if (c == '<') {
      const size_t end = TagEnd(text, i);
      if (end != std::string::npos && text[i + 1] != '/') {
        openTag = text.substr(i + 1, end - i - 1);
        tagName = openTag.substr(0, openTag.find('='));
        builder += "<" + openTag + ">";
        i = end + 1;
        continue;
      }
      if (end != std::string::npos) {
        builder += "</" + text.substr(i + 2, end - i - 2) + ">";
        openTag.clear();
        tagName.clear();
        i = end + 1;
        continue;
      }
    }
    const size_t start = i;
    // DecodeUtf8 moves i past the character, so start keeps the first of the bytes to copy.
    const char32_t cp = DecodeUtf8(text, i);
    const float advance = Advance(font, cp, size, style);
    float remain = W - lastRowWidth_;
    if (Mathf::Approximately(remain, 0)) {
      lastRowWidth_ = 0;
      remain = W;
    }
    // An exact fit also cuts: with W 100, 60 used, a piece of 30 and an advance of 10, the room of
    // 40 is just reached and a new row starts. If the piece has no width yet, AddTextObject drops
    // it and only the row restarts. A glyph wider than a whole row is still appended below, so the
    // loop moves on.
    if (remain <= width + advance) {
      closeTag();
      AddTextObject(builder, width);
      lastRowWidth_ = 0;
      restart();
    }
    builder.append(text, start, i - start);
    width += advance;
  }
  if (!builder.empty()) AddTextObject(builder, width);
}

void RichTextGroup2::AddTextObject(const std::string& text, float width) {
  if (width <= 0 || text.empty()) return;
  FlowLayoutGroup2* flow = Flow();
  UIText* prefab = textPrefab.TryGet();
  if (!flow || !prefab) return;
  SceneObject* item = PopPool(kTextItem);
  UIText* t = item ? item->GetComponent<UIText>() : nullptr;
  if (item && !t) {
    // A cached item that lost its text is of no use: it goes, and a new one is made.
    item->SetActive(false);
    Destroy(item);
  }
  if (!t) {
    Ref<SceneObject> made = Instantiate(prefab->GetSceneObject());
    made->GetTransform()->SetParent(GetSceneObject()->GetTransform(), false);
    made->SetName(kTextItem);
    made->SetActive(true);
    item = made.get();
    t = item->GetComponent<UIText>();
  } else {
    // The cache is shared by groups with different templates, so a recycled item takes its size
    // and font settings from this group's template.
    UIRect* from = prefab->GetUIRect();
    if (UIRect* to = t->GetUIRect(); from && to) to->SetSizeDelta(from->SizeDelta());
    t->SetFontSize(prefab->GetFontSize());
    t->SetAlignment(prefab->GetAlignment());
    t->SetFont(Ref<Font>(prefab->GetFont()));
  }
  t->SetText(text);
  // The text was already cut to fit, so its rectangle must neither wrap nor clip it.
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->verticalOverflow = VerticalWrapMode::Overflow;
  t->SetVerticesDirty();
  t->SetLayoutDirty();
  item->GetTransform()->SetParent(flow->GetSceneObject()->GetTransform(), false);
  childrens_.emplace_back(item);
  UpdateRowLastWidth(width);
}

void RichTextGroup2::UpdateRowLastWidth(float width) {
  FlowLayoutGroup2* flow = Flow();
  if (!flow) return;
  // With a limit of 200, 150 used, a gap of 5 and a width of 60, the sum of 215 is too much, so
  // the piece is taken to open a new row and 60 is kept.
  lastRowWidth_ = lastRowWidth_ + flow->Spacing().x + width;
  if (lastRowWidth_ > flow->WorkingRowWidth()) lastRowWidth_ = width;
}

void RichTextGroup2::AddNewLine() {
  FlowLayoutGroup2* flow = Flow();
  if (!flow) return;
  const float W = flow->WorkingRowWidth(), L = flow->LastRowWidth();
  SceneObject* spacer = PopPool(kNewLine);
  if (!spacer) {
    Ref<SceneObject> made = SceneObject::Create(kNewLine);
    made->AddComponent<UIRect>();
    spacer = made.get();
  }
  auto* element = spacer->GetComponent<LayoutElement>();
  if (!element) element = spacer->AddComponent<LayoutElement>();
  // A limit of 200 with 60 used gives 139.999; the small margin keeps the spacer just under the
  // room left, and a row already full gives 0.
  element->preferredWidth = std::max(W - L - 0.001f, 0.0f);
  element->SetDirty();
  spacer->GetTransform()->SetParent(flow->GetSceneObject()->GetTransform(), false);
  childrens_.emplace_back(spacer);
}

void RichTextGroup2::AddObject(SceneObject* go) {
  if (!Alive(go)) return;
  FlowLayoutGroup2* flow = Flow();
  Transform* parent =
      flow ? flow->GetSceneObject()->GetTransform() : GetSceneObject()->GetTransform();
  go->GetTransform()->SetParent(parent, false);
  float width = 0;
  if (auto* rt = go->GetComponent<UIRect>()) width = rt->SizeDelta().x;
  // Text may be wider than its rectangle, so the larger counts: a rectangle of 80 with glyph
  // advances of 90 plus 10 gives 100.
  if (auto* t = go->GetComponentInChildren<UIText>(false))
    width = std::max(width, GetTextBtnWidth(t, 10));
  if (width > 0) {
    UpdateRowLastWidth(width);
    childrens_.emplace_back(go);
  }
}

float RichTextGroup2::GetTextBtnWidth(UIText* textPre, float off_x) {
  Font* font = textPre->GetFont() ? textPre->GetFont() : Font::Default();
  const std::string& text = textPre->GetText();
  float width = off_x;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const size_t end = TagEnd(text, i);
      if (end != std::string::npos) {
        i = end + 1;
        continue;
      }
    }
    width += Advance(font, DecodeUtf8(text, i), textPre->GetFontSize(), textPre->fontStyle);
  }
  return width;
}

void RichTextGroup2::Clear() {
  if (P().poolTransform) {
    PushPool(childrens_);
  } else {
    std::vector<Handle<SceneObject>> list;
    list.swap(childrens_);
    for (const Handle<SceneObject>& h : list)
      if (SceneObject* o = h.TryGet()) {
        // Destruction waits for the end of the frame, so detaching first takes the object out of
        // the flow's children at once.
        o->GetTransform()->SetParent(nullptr, false);
        Destroy(o);
      }
  }
  // Both widths go back to 0: AddNewLine reads the flow's, AddText this group's.
  if (FlowLayoutGroup2* flow = Flow()) flow->SetLastRowWidth(0);
  lastRowWidth_ = 0;
}

void RichTextGroup2::PushPool(std::vector<Handle<SceneObject>>& childrens) {
  Pool& p = P();
  Transform* pool = p.poolTransform.TryGet();
  if (!pool) return;
  // The callback may add to this group or clear it again: walk a list of our own.
  std::vector<Handle<SceneObject>> list;
  list.swap(childrens);
  for (const Handle<SceneObject>& h : list) {
    SceneObject* o = h.TryGet();
    if (!o) continue;
    const bool text = o->GetName() == kTextItem, line = o->GetName() == kNewLine;
    if (text || line) {
      auto& cache = text ? p.textCache : p.newLineCache;
      // Read again for each item, as the callback may have replaced or cleared the pool since the
      // loop began.
      pool = p.poolTransform.TryGet();
      if (pool && static_cast<int>(cache.size()) < kCacheLimit) {
        cache.emplace_back(o);
        o->SetActive(false);
        o->GetTransform()->SetParent(pool, false);
      } else {
        Destroy(o);
      }
      continue;
    }
    // The copy keeps the callback alive if it calls SetPool or ClearPool while running.
    BackPool back = p.backPoolCallback;
    if (back)
      back(o);
    else
      Destroy(o);
  }
}

SceneObject* RichTextGroup2::PopPool(const std::string& type) {
  Pool& p = P();
  std::vector<Handle<SceneObject>>* cache = type == kTextItem  ? &p.textCache
                                            : type == kNewLine ? &p.newLineCache
                                                               : nullptr;
  if (!cache) return nullptr;
  // Entries die with the pool object or on their own; they are passed over.
  while (!cache->empty()) {
    Handle<SceneObject> h = cache->back();
    cache->pop_back();
    SceneObject* o = h.TryGet();
    if (!o) continue;
    o->SetActive(true);
    TransformExtensions::SetLocalPosition(o->GetTransform(), 0, 0, 0);
    return o;
  }
  return nullptr;
}

}  // namespace Corvath
