/*
 * Fits interface elements to the device and rearranges text meshes and children. The safe-area
 * adapters share one polled device state and one converted rectangle: OnUpdate refreshes the
 * state, ChangeDue converts it to reference units, and Apply writes it as offsets. The resolution
 * adapters choose a canvas match once, or rescale an image each frame so that it covers its area.
 * The text parts cut input by weighted length, or work on glyph quads of four vertices: spreading
 * them, stacking them in columns or leaving out empty ones. The radial group spaces its children
 * evenly along an arc.
 */
#include "ui/widgets/TextAndLayoutAdapters.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/base/Utf16.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/layout/LayoutUtility.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "platform/web/WebGLDevice.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(SafeAreaAdpater)
KESTO_DEFINE_TYPE(ResolutionAdapter)
KESTO_DEFINE_TYPE(ResolutionImageAdapter)
KESTO_DEFINE_TYPE(TextInputLimitChar)
KESTO_DEFINE_TYPE(TextSpacing)
KESTO_DEFINE_TYPE(VirticalText)
KESTO_DEFINE_TYPE(KGUIText)
KESTO_DEFINE_TYPE(RadialLayoutGroup)

namespace {

// The device values every adapter shares.
struct SafeAreaState {
  // Zero means the device has not been polled yet, which lets the first poll through at once.
  float lastCheck = 0;
  ScreenRect safeArea;
  int32_t width = 0, height = 0;
  Action callback;
};

// Creates the shared state on first use and registers a single shutdown step that clears it
// together with the adapter's static fields, so values from one run do not carry over into the
// next.
SafeAreaState& Shared() {
  static SafeAreaState state;
  static bool registered = false;
  if (!registered) {
    registered = true;
    Shutdown::Register([] {
      state = SafeAreaState();
      SafeAreaAdpater::referenceResolution = Vector2(0);
      SafeAreaAdpater::referenceSafeArea = Rect();
      SafeAreaAdpater::hasSafeArea = false;
    });
  }
  return state;
}

}  // namespace

// ---- safe area
// -----------------------------------------------------------------------------------

Vector2 SafeAreaAdpater::referenceResolution{0};
Rect SafeAreaAdpater::referenceSafeArea;
bool SafeAreaAdpater::hasSafeArea = false;

// Returns the adapter already on the object, or adds one, so binding twice does not stack two
// adapters. A null or destroyed object throws.
SafeAreaAdpater* SafeAreaAdpater::Bind(SceneObject* o) {
  if (!KestoEngine::Alive(o)) throw NullReferenceException("[SafeAreaAdpater] no object to bind");
  if (auto* a = o->GetComponent<SafeAreaAdpater>()) return a;
  return o->AddComponent<SafeAreaAdpater>();
}

// Keeps a single callback, so a new one replaces the last. If an area has already been applied,
// the callback runs immediately, and a late subscriber does not have to wait for the next change.
void SafeAreaAdpater::SetSafeAreaChangeCallBack(Action callback) {
  Shared().callback = std::move(callback);
  if (hasSafeArea)
    if (Action call = Shared().callback) call();
}

void SafeAreaAdpater::OnCreate() {
  auto* rt = GetComponent<UIRect>();
  rectTransform_ = rt;
  if (!rt) return;
  // With the anchors stretched to the parent's corners, the offsets become plain insets from its
  // edges, which is the form Apply writes.
  rt->SetAnchorMin(Vector2(0));
  rt->SetAnchorMax(Vector2(1));
  // The first adapter that finds a scaler sets the reference size for all of them; later ones keep
  // it.
  if (referenceResolution == Vector2(0))
    if (auto* scaler = GetSceneObject()->GetComponentInParent<CanvasScaler>())
      referenceResolution = scaler->referenceResolution;
  // Uses the area an earlier adapter has already converted, so a newly made element is placed
  // without waiting for a poll. Before that the area is empty and Apply does nothing.
  Apply();
}

// Polls the device at most about once a second for all adapters together, since the time of the
// last check is shared.
void SafeAreaAdpater::RefreshDevice() {
  SafeAreaState& s = Shared();
  const float now = static_cast<float>(Time::Now());
  if (s.lastCheck != 0 && now < s.lastCheck + 1) return;
  s.lastCheck = now;
  WebGLDevice::GetScreenSafeArea(s.safeArea, s.width, s.height);
  const int screenW = Graphics::IsOpen() ? Graphics::Device().Width() : 0;
  const int screenH = Graphics::IsOpen() ? Graphics::Device().Height() : 0;
  // A size the device reports as 0 is replaced by the graphics device's size. With graphics closed
  // it stays 0, and ChangeDue then reports no change.
  if (s.width == 0) s.width = screenW;
  if (s.height == 0) s.height = screenH;
}

// Besides answering, this updates referenceSafeArea, which Apply reads, so it has to run first. A
// rectangle with a negative left offset is left alone, as is a safe area as large as the screen.
bool SafeAreaAdpater::ChangeDue() {
  UIRect* rt = rectTransform_.TryGet();
  SafeAreaState& s = Shared();
  if (!rt || rt->OffsetMin().x < 0 || s.width <= 0 || s.height <= 0) return false;
  if (s.safeArea.width == static_cast<float>(s.width) &&
      s.safeArea.height == static_cast<float>(s.height))
    return false;
  const float rx = referenceResolution.x, ry = referenceResolution.y;
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  // Converts device pixels to reference units, rounding down. With a 1080 by 1920 reference on a
  // 540 by 960 screen, a safe area at (0, 20) sized 540 by 920 becomes (0, 40) sized 1080 by 1840.
  referenceSafeArea =
      Rect(std::floor(rx / w * s.safeArea.x), std::floor(ry / h * s.safeArea.y),
           std::floor(rx / w * s.safeArea.width), std::floor(ry / h * s.safeArea.height));
  const Rect& r = referenceSafeArea;
  return rt->OffsetMin() != Vector2(r.x, r.y) ||
         rt->OffsetMax() != Vector2(r.x + r.width - rx, r.y + r.height - ry);
}

void SafeAreaAdpater::Apply() {
  UIRect* rt = rectTransform_.TryGet();
  const Rect& r = referenceSafeArea;
  if (!rt || r.width == 0 || r.height == 0) return;
  rt->SetOffsetMin(Vector2(r.x, r.y));
  // The upper offset is measured from the parent's far corner, so insets come out negative: a 1840
  // high area starting at 40 in a 1920 reference gives 40 + 1840 - 1920 = -40.
  rt->SetOffsetMax(
      Vector2(r.x + r.width - referenceResolution.x, r.y + r.height - referenceResolution.y));
}

void SafeAreaAdpater::OnUpdate() {
  RefreshDevice();
  if (!ChangeDue()) return;
  Apply();
  // Set before the callback runs, so code called from there already sees the area as known. Each
  // adapter that moves calls the callback for itself.
  hasSafeArea = true;
  if (Action call = Shared().callback) call();
}

// ---- canvases and raw images
// ---------------------------------------------------------------------

void ResolutionAdapter::OnFirstFrame() {
  auto* canvas = GetComponent<Canvas>();
  auto* scaler = GetComponent<CanvasScaler>();
  if (!canvas || !scaler || !canvas->IsRootCanvas() || !Graphics::IsOpen()) return;
  const float screen = static_cast<float>(Graphics::Device().Width()) /
                       std::max(1.0f, static_cast<float>(Graphics::Device().Height()));
  const Vector2 ref = scaler->referenceResolution;
  // Gives 1 when the screen is proportionally wider than the reference, otherwise 0. Against 1080
  // by 1920 (0.5625), a 1200 by 1920 screen (0.625) gives 1; an equal ratio gives 0.
  scaler->matchWidthOrHeight = ref.y > 0 && screen > ref.x / ref.y ? 1.0f : 0.0f;
}

void ResolutionImageAdapter::Describe(Fields<ResolutionImageAdapter>& fields) {
  fields.Add("rawimage", &ResolutionImageAdapter::rawimage, "the image scaled to cover the screen")
      .Add("is_limit_scale", &ResolutionImageAdapter::is_limit_scale,
           "may also shrink the image; false: only grows it");
}

// Centres the image, so scaling spreads evenly to all sides, and stretches the component's own
// rectangle over its parent to serve as the area to cover.
void ResolutionImageAdapter::OnFirstFrame() {
  if (RawImage* img = rawimage.TryGet()) {
    if (UIRect* r = img->GetUIRect()) {
      r->SetAnchorMin(Vector2(0.5f));
      r->SetAnchorMax(Vector2(0.5f));
      r->SetPivot(Vector2(0.5f));
    }
    img->SetNativeSize();
  }
  if (UIRect* own = GetComponent<UIRect>()) {
    own->SetAnchorMin(Vector2(0));
    own->SetAnchorMax(Vector2(1));
    own->SetPivot(Vector2(0.5f));
  }
  Adapt();
}

void ResolutionImageAdapter::OnUpdate() { Adapt(); }

// Runs each frame, so a texture that arrives late or a resized area is picked up without further
// calls.
void ResolutionImageAdapter::Adapt() {
  RawImage* img = rawimage.TryGet();
  if (!img) return;
  if (img->GetTexture()) img->SetNativeSize();
  UIRect* r = img->GetUIRect();
  UIRect* own = GetComponent<UIRect>();
  if (!r || !own) return;
  const Vector2 a = r->GetRect().Size(), b = own->GetRect().Size();
  // An empty side would mean dividing by zero or scaling the image away, so the old scale is kept
  // until both rectangles have a size.
  if (a.x == 0 || a.y == 0 || b.x == 0 || b.y == 0) return;
  const float sx = is_limit_scale ? b.x / a.x : std::max(1.0f, b.x / a.x);
  const float sy = is_limit_scale ? b.y / a.y : std::max(1.0f, b.y / a.y);
  // The larger ratio covers both directions and lets the other one overflow. A 1000 by 500 image
  // in a 1200 by 900 area has ratios 1.2 and 1.8; at 1.8 it becomes 1800 by 900.
  const float s = std::max(sx, sy);
  const Vector3 now = r->GetTransform()->LocalScale();
  if (now.x != s || now.y != s) r->GetTransform()->SetLocalScale(Vector3(s));
}

// ---- weighted character limit
// --------------------------------------------------------------------

void TextInputLimitChar::Describe(Fields<TextInputLimitChar>& fields) {
  fields.Add("maxCharacters", &TextInputLimitChar::maxCharacters,
             "most characters the input keeps");
}

// Keeps the longest beginning whose weight fits: 0.65 for an ASCII character, 1 for other single
// UTF-16 units. With a maximum of 10, fifteen ASCII letters weigh 9.75 and stay, while a sixteenth
// would reach 10.4.
std::string TextInputLimitChar::Trimmed(const std::string& text, int max) {
  const std::u16string units = ToUtf16(text);
  float total = 0;
  size_t keep = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    const bool pair = u >= 0xd800 && u <= 0xdbff && i + 1 < units.size();
    // Each half of a pair weighs 1, and the pair stays or goes whole.
    const float weight = u < 0x80 ? 0.65f : pair ? 2.0f : 1.0f;
    // The small allowance absorbs rounding in the running sum, so twenty ASCII letters, 13 in all,
    // still fit a maximum of 13.
    if (total + weight > static_cast<float>(max) + 1e-4f) break;
    total += weight;
    if (pair) ++i;
    keep = i + 1;
  }
  // The count is in UTF-16 units while the text is UTF-8, so it is converted to a byte length
  // before cutting.
  return text.substr(0, Utf8Prefix(text, keep));
}

void TextInputLimitChar::OnCreate() {
  auto* field = GetComponent<InputField>();
  textInput_ = field;
  if (!field) return;
  // A looser cap that applies during typing. Even pure ASCII fits only about 1.54 characters per
  // unit of the maximum, so twice the maximum does not cut text the weighted rule would keep.
  field->characterLimit = 2 * maxCharacters;
  // Despite the handler's name, it is bound to the end of editing, so the weighted cut does not
  // happen on each keystroke.
  field->onEndEdit.AddListener(
      InputFieldEvent::Listener::Bind<&TextInputLimitChar::OnValueChange>(this));
}

void TextInputLimitChar::OnDestroy() {
  if (InputField* f = textInput_.TryGet())
    f->onEndEdit.RemoveListener(
        InputFieldEvent::Listener::Bind<&TextInputLimitChar::OnValueChange>(this));
}

void TextInputLimitChar::OnValueChange(const std::string&) { Trim(); }
void TextInputLimitChar::OnEditEnd() { Trim(); }

void TextInputLimitChar::Trim() {
  InputField* f = textInput_.TryGet();
  if (!f) return;
  std::string kept = Trimmed(f->GetText(), maxCharacters);
  if (kept != f->GetText()) f->SetText(kept);
}

// ---- letter spacing and vertical text
// ------------------------------------------------------------

void TextSpacing::Describe(Fields<TextSpacing>& fields) {
  fields.Add("_textSpacing", &TextSpacing::_textSpacing, "extra pixels between characters");
}

// Shifts each glyph by its index times the spacing: at 5 pixels the first stays put and the third
// moves by 10. The shift is computed on the triangle stream, six vertices a glyph, and then copied
// back to the mesh's four corners.
void TextSpacing::ModifyMesh(VertexHelper& vh) {
  if (!IsActive() || vh.CurrentVertCount() == 0) return;
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  auto& quads = vh.MutableVertices();
  for (size_t i = 6; i < stream.size(); ++i) {
    const size_t g = i / 6;
    stream[i].position.x += _textSpacing * static_cast<float>(g);
  }
  for (size_t g = 1; g * 6 + 5 < stream.size() && 4 * g + 3 < quads.size(); ++g) {
    quads[4 * g].position = stream[6 * g].position;
    quads[4 * g + 1].position = stream[6 * g + 1].position;
    quads[4 * g + 2].position = stream[6 * g + 2].position;
    // The stream repeats corners to form two triangles, so the fourth corner sits at index 4, not
    // 3.
    quads[4 * g + 3].position = stream[6 * g + 4].position;
  }
}

void VirticalText::Describe(Fields<VirticalText>& fields) {
  fields
      .Add("spacing", &VirticalText::spacing,
           "step between the characters of a column, in font sizes")
      .Add("orientation", &VirticalText::orientation, "columns run leftToRight or righTotLeft");
}

// Moves the quad of character i so that its centre lands on (x, y). The centre is the midpoint of
// two opposite corners, and the glyph's size and shape are unchanged.
void VirticalText::ModifyText(VertexHelper& vh, int i, float y, float x) {
  auto& v = vh.MutableVertices();
  const size_t at = static_cast<size_t>(i) * 4;
  if (at + 3 >= v.size()) return;
  const Vector3 centre = (v[at].position + v[at + 2].position) * 0.5f;
  for (size_t k = at; k < at + 4; ++k) v[k].position = v[k].position - centre + Vector3(x, y, 0);
}

// Lays the characters out in columns around the rectangle's middle. With font size 20, spacing 1
// and a 100 by 60 rectangle, a column holds 3 characters at y = 20, 0 and -20, and the outermost
// column is centred 40 from the middle.
void VirticalText::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  auto* text = GetComponent<UIText>();
  UIRect* rt = GetUIRect();
  if (!text || !rt) return;
  const int fontSize = text->GetFontSize();
  lineSpacing = text->GetLineSpacing() * static_cast<float>(fontSize);
  textSpacing = spacing * static_cast<float>(fontSize);
  const Vector2 size = rt->SizeDelta();
  // Half the font size in whole pixels.
  xOffset = size.x / 2 - static_cast<float>(fontSize / 2);  // NOLINT(bugprone-integer-division)
  yOffset = size.y / 2 - static_cast<float>(fontSize / 2);  // NOLINT(bugprone-integer-division)
  // At least one character a column, however short the rectangle.
  const int perColumn = textSpacing > 0 ? std::max(1, static_cast<int>(size.y / textSpacing)) : 1;
  const int visible = text->CachedTextGenerator().CharacterCountVisible();
  if (visible <= 0) return;
  const std::u16string units = ToUtf16(text->GetText());
  // Only the characters that have a whole quad are moved.
  const int count = std::min({visible, vh.CurrentVertCount() / 4, static_cast<int>(units.size())});
  // The column is found from three counts: line breaks that opened a column, full columns before
  // the last such break, and characters since it.
  int breaks = 0, wrapped = 0, run = 0;
  for (int i = 0; i < count; ++i) {
    const bool isBreak = units[static_cast<size_t>(i)] == u'\n';
    if (isBreak) {
      // A line break right after a full column adds nothing, because the next character already
      // starts a new one. With 3 a column, "abc" and a break put the next letter in column 1, not
      // 2; a second break in a row does skip a column.
      const bool justFilled =
          run >= 1 && run % perColumn == 0 && i >= 1 && units[static_cast<size_t>(i - 1)] != u'\n';
      if (!justFilled) {
        wrapped += run / perColumn;
        run = 0;
        breaks += 1;
      }
    }
    const int column = breaks + wrapped + run / perColumn;
    const int row = run % perColumn;
    const float y = yOffset - textSpacing * static_cast<float>(row);
    const float x = orientation == PosType::righTotLeft
                        ? xOffset - lineSpacing * static_cast<float>(column)
                        : lineSpacing * static_cast<float>(column) - xOffset;
    ModifyText(vh, i, y, x);
    // A break has a quad and gets a position, but takes up no row, so the next character starts at
    // the top of the new column.
    if (!isBreak) run += 1;
  }
}

// ---- shown glyphs only
// ---------------------------------------------------------------------------

ObjectPool<TextGenerator>& KGUIText::s_TextGeneratorPool() {
  static ObjectPool<TextGenerator> pool(
      ObjectPool<TextGenerator>::ReleaseAction([](TextGenerator& g) { g.Invalidate(); }));
  return pool;
}

KGUIText::~KGUIText() {
  // Destroyed without being disabled (a shut-down scene): the generators are still ours.
  delete textCache_;
  delete textCacheForLayout_;
}

// Takes a generator from the pool on first use and holds it until the component is disabled. A
// second one serves measuring, so layout queries do not overwrite the glyphs generated for the
// mesh.
TextGenerator& KGUIText::cachedTextGenerator() {
  if (!textCache_) textCache_ = s_TextGeneratorPool().Get();
  return *textCache_;
}

TextGenerator& KGUIText::cachedTextGeneratorForLayout() {
  if (!textCacheForLayout_) textCacheForLayout_ = s_TextGeneratorPool().Get();
  return *textCacheForLayout_;
}

// The pointers are cleared as the generators go back; otherwise the destructor would delete
// objects the pool now holds.
void KGUIText::GiveBack() {
  s_TextGeneratorPool().Release(std::exchange(textCache_, nullptr));
  s_TextGeneratorPool().Release(std::exchange(textCacheForLayout_, nullptr));
}

void KGUIText::OnDisable() {
  GiveBack();
  UIText::OnDisable();
}

float KGUIText::PreferredWidth() {
  return cachedTextGeneratorForLayout().GetPreferredWidth(GetText(),
                                                          GenerationSettings(Vector2(0)));
}

// The height depends on the rectangle's current width, because that decides where lines wrap; the
// width has to be settled before asking.
float KGUIText::PreferredHeight() {
  UIRect* rt = GetUIRect();
  const Vector2 size = rt ? rt->Size() : Vector2(0);
  return cachedTextGeneratorForLayout().GetPreferredHeight(GetText(),
                                                           GenerationSettings(Vector2(size.x, 0)));
}

void KGUIText::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (!GetFont()) return;
  UIRect* rt = GetUIRect();
  const Vector2 size = rt ? rt->Size() : Vector2(0);
  TextGenerator& g = cachedTextGenerator();
  g.Populate(GetText(), GenerationSettings(size));
  const std::vector<UIVertex>& v = g.Verts();
  // An empty text has no quads and gives an empty mesh.
  for (size_t i = 0; i + 3 < v.size(); i += 4) {
    const Vector3 d = v[i + 3].position - v[i].position;
    // Compares the squared distance between two neighbouring corners, so quads with an edge
    // shorter than 0.00001 are dropped. The mesh can then hold fewer quads than the text has
    // characters, and quad numbers need not match character numbers.
    if (glm::dot(d, d) < 1e-10f) continue;  // a quad with nothing to show
    const UIVertex quad[4] = {v[i], v[i + 1], v[i + 2], v[i + 3]};
    vh.AddUIVertexQuad(quad);
  }
}

// ---- a circle of children
// ------------------------------------------------------------------------

void RadialLayoutGroup::Describe(Fields<RadialLayoutGroup>& fields) {
  fields
      .Add("distance", &RadialLayoutGroup::distance,
           "radius of the circle children are placed on, in pixels")
      .Add("minAngle", &RadialLayoutGroup::minAngle, "start of the arc, degrees")
      .Add("maxAngle", &RadialLayoutGroup::maxAngle, "end of the arc, degrees")
      .Add("startAngle", &RadialLayoutGroup::startAngle, "degrees added to every child's angle");
}

void RadialLayoutGroup::Place() {
  const auto& children = RectChildren();
  const size_t n = children.size();
  if (n == 0) return;
  // Divides by the number of children rather than the gaps between them, so on a full circle the
  // last child does not land on the first: four children over 0 to 360 stand at 0, 90, 180 and 270
  // degrees.
  const float step = (maxAngle - minAngle) / static_cast<float>(n);
  for (size_t i = 0; i < n; ++i) {
    UIRect* child = children[i];
    const float a = (step * static_cast<float>(i) + startAngle) * std::numbers::pi_v<float> / 180;
    // Anchors and pivot are all centred, so children of different sizes have their middles on the
    // circle.
    child->SetAnchorMin(Vector2(0.5f));
    child->SetAnchorMax(Vector2(0.5f));
    child->SetPivot(Vector2(0.5f));
    child->SetLocalPosition(Vector3(distance * std::cos(a), distance * std::sin(a), 0));
  }
}

}  // namespace Corvath
