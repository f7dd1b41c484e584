/*
 * Edits text as UTF-16 units and publishes it as UTF-8. Key input changes units_, then Changed
 * converts it to text_, updates the label and raises onValueChanged if the text differs. The caret
 * and the anchor are indices into units_; the selection lies between them and is empty when they
 * are equal. Editing runs from ActivateInputField to DeactivateInputField, and the keyboard, drag
 * and blink handlers do nothing outside it. CaretGraphic reads the field's state to draw the caret
 * or the selection.
 */
#include "kesto//widgets/InputField.h"
#include "kesto/gfx/pipeline/Camera.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/Time.h"
#include "kesto/base/Utf16.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/events/EventSystem.h"
#include "kesto/input/Input.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(CaretGraphic)
KESTO_DEFINE_TYPE(InputField)

namespace {

Color32 ToColor32(const Color& c) {
  auto b = [](float f) {
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
  };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

void InputField::Describe(Fields<InputField>& fields) {
  fields.Add("text", &InputField::text_, "the text entered")
      .Add("textComponent", &InputField::textComponent, "the text graphic that shows the input")
      .Add("placeholder", &InputField::placeholder, "shown while the text is empty")
      .Add("characterLimit", &InputField::characterLimit,
           "most UTF-16 units the text may hold; 0: no limit")
      .Add("readOnly", &InputField::readOnly, "the text can be selected but not changed")
      .Add("caretWidth", &InputField::caretWidth, "caret width in pixels")
      .Add("caretBlinkRate", &InputField::caretBlinkRate,
           "blinks a second; 0 keeps the caret shown")
      .Add("caretColor", &InputField::caretColor, "colour of the caret")
      .Add("selectionColor", &InputField::selectionColor, "colour behind selected text")
      .Add("onValueChanged", &InputField::onValueChanged,
           "listeners called with the text on every change")
      .Add("onEndEdit", &InputField::onEndEdit, "listeners called with the text when editing ends");
}

// Cuts the text to the limit in UTF-16 units, so a limit of 5 keeps the first 5 of 8 units. Caret
// and anchor are pulled back to the new end before the label is redrawn.
void InputField::SetText(std::string text) {
  units_ = ToUtf16(text);
  if (characterLimit > 0 && Length() > characterLimit)
    units_.resize(static_cast<size_t>(characterLimit));
  caret_ = std::min(caret_, Length());
  anchor_ = std::min(anchor_, Length());
  Changed(true);
}

// Callers edit units_ first and may call this even when nothing changed: the comparison with the
// old text holds back the event.
void InputField::Changed(bool notify) {
  std::string now = ToUtf8(units_);
  bool changed = now != text_;
  text_ = std::move(now);
  UpdateLabel();
  if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (UIText* t = textComponent.TryGet()) t->SetText(text_);
  if (Graphic* p = placeholder.TryGet()) p->SetEnabled(text_.empty());
  if (CaretGraphic* c = caretGraphic_.TryGet()) c->SetVerticesDirty();
}

void InputField::SetCaretPosition(int pos) {
  caret_ = anchor_ = std::clamp(pos, 0, Length());
  UpdateLabel();
}

void InputField::SelectAll() {
  anchor_ = 0;
  caret_ = Length();
  UpdateLabel();
}

// Creates the caret object on first use, as a child of the text graphic. It fills the same
// rectangle with the same pivot, so character positions from the text generator can be used as its
// own coordinates.
void InputField::EnsureCaret() {
  if (caretGraphic_ || !textComponent) return;
  Ref<SceneObject> o = SceneObject::Create(GetSceneObject()->GetName() + " Input Caret");
  auto* rt = o->AddComponent<UIRect>();
  o->GetTransform()->SetParent(textComponent->GetTransform(), false);
  rt->SetAnchorMin(Vector2(0));
  rt->SetAnchorMax(Vector2(1));
  rt->SetSizeDelta(Vector2(0));
  if (UIRect* tr = textComponent->GetUIRect()) rt->SetPivot(tr->Pivot());
  rt->SetAnchoredPosition(Vector2(0));
  auto* caret = o->AddComponent<CaretGraphic>();
  // Clicks must go through the caret graphic to what lies beneath it.
  caret->raycastTarget = false;
  caret->field = this;
  caretGraphic_ = caret;
}

void InputField::ActivateInputField() {
  if (focused_ || !IsActive() || !IsInteractable()) return;
  focused_ = true;
  caretVisible_ = true;
  // No caret index is -1, so the next OnUpdate sees a move and starts the blink afresh.
  blinkCaret_ = -1;
  units_ = ToUtf16(text_);
  // Comes before SelectAll, whose UpdateLabel marks the caret graphic for redrawing.
  EnsureCaret();
  SelectAll();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before onEndEdit is raised, so a listener that deactivates the field again does not
  // raise it twice. It also makes the caret graphic draw nothing on its next redraw.
  focused_ = false;
  dragging_ = false;
  anchor_ = caret_;
  UpdateLabel();
  onEndEdit.Invoke(text_);
}

// Changes only units_ and the indices; the caller must call Changed afterwards to publish the
// result.
void InputField::DeleteSelection() {
  int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  if (a == b) return;
  units_.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
  caret_ = anchor_ = a;
}

void InputField::Append(std::string_view utf8) {
  if (readOnly) return;
  std::u16string add;
  for (char16_t c : ToUtf16(utf8))
    if (c >= 0x20 && c != 0x7f) add.push_back(c);  // control characters are keys, not text
  if (add.empty()) return;
  // The selection goes first, because the room it frees counts: with a limit of 10, 8 units
  // present and 3 of them selected, 5 units may be inserted.
  DeleteSelection();
  if (characterLimit > 0) {
    int room = characterLimit - Length();
    if (room <= 0) return;
    if (static_cast<int>(add.size()) > room) add.resize(static_cast<size_t>(room));
  }
  units_.insert(static_cast<size_t>(caret_), add);
  caret_ += static_cast<int>(add.size());
  anchor_ = caret_;
  Changed(true);
}

void InputField::OnUpdateSelected(BaseEventData& data) {
  if (!focused_) return;
  data.Use();
  // Moves one unit, or two across a surrogate pair. With a pair in units 0 and 1, a step left from
  // 2 lands on the low half at 1 and goes on to 0.
  auto step = [&](int from, int dir) {
    int to = std::clamp(from + dir, 0, Length());
    // Never between the halves of a surrogate pair.
    if (to > 0 && to < Length() && units_[static_cast<size_t>(to)] >= 0xdc00 &&
        units_[static_cast<size_t>(to)] <= 0xdfff)
      to = std::clamp(to + dir, 0, Length());
    return to;
  };
  bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
    // Editing ends before the selection is cleared, so the deactivation in OnDeselect returns
    // early and onEndEdit is raised once. The selected object is checked afterwards, since a
    // listener may have moved the selection.
    DeactivateInputField();
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelected() == GetSceneObject())
      es->SetSelectedGameObject(nullptr);
    return;
  }
  if (!readOnly && Input::GetKeyDown(KeyCode::Backspace)) {
    // With nothing selected, the anchor steps over the neighbouring character to make it the
    // selection. At the start of the text it stays put and nothing is deleted.
    if (caret_ == anchor_) anchor_ = step(caret_, -1);
    DeleteSelection();
    Changed(true);
  }
  if (!readOnly && Input::GetKeyDown(KeyCode::Delete)) {
    if (caret_ == anchor_) anchor_ = step(caret_, 1);
    DeleteSelection();
    Changed(true);
  }
  auto move = [&](int to) {
    caret_ = to;
    // With shift held the anchor stays behind, so the move extends the selection.
    if (!shift) anchor_ = to;
    UpdateLabel();
  };
  if (Input::GetKeyDown(KeyCode::LeftArrow)) move(step(caret_, -1));
  if (Input::GetKeyDown(KeyCode::RightArrow)) move(step(caret_, 1));
  if (Input::GetKeyDown(KeyCode::Home)) move(0);
  if (Input::GetKeyDown(KeyCode::End)) move(Length());
  const std::string& typed = Input::InputString();
  if (!typed.empty()) Append(typed);
}

void InputField::OnSelect(BaseEventData& data) {
  Selectable::OnSelect(data);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
  DeactivateInputField();
  Selectable::OnDeselect(data);
}

// Compares the horizontal position with the middle of each character: for one at x 10 and 8 wide,
// 13 falls before it and 15 goes on to the next. Returns -1 without a text graphic, which callers
// must check before using the index.
int InputField::CaretAt(Vector2 screen) const {
  UIText* t = textComponent.TryGet();
  UIRect* rt = t ? t->GetUIRect() : nullptr;
  if (!rt) return -1;
  Vector2 local(rt->InverseTransformPoint(Vector3(screen, 0)));
  const auto& chars = t->CachedTextGenerator().Characters();
  for (int i = 0; i < static_cast<int>(chars.size()) && i <= Length(); ++i) {
    const UICharInfo& c = chars[static_cast<size_t>(i)];
    if (local.x < c.cursorPos.x + c.charWidth * 0.5f) return i;
  }
  return Length();
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !focused_) return;
  // The release that ends a drag over the field keeps the dragged selection.
  if (data.dragging) return;
  // The caret goes to the character nearest the click.
  const int at = CaretAt(data.position);
  if (at >= 0) SetCaretPosition(at);
}

bool InputField::MayDrag(const PointerEventData& data) const {
  return focused_ && data.button == PointerEventData::InputButton::Left;
}

void InputField::OnBeginDrag(PointerEventData& data) {
  if (!MayDrag(data)) return;
  // Starts from the press position, because the pointer may already have moved when the drag is
  // recognised.
  const int from = CaretAt(data.pressPosition);
  if (from < 0) return;
  dragging_ = true;
  anchor_ = from;
  OnDrag(data);
}

void InputField::OnDrag(PointerEventData& data) {
  if (!dragging_ || !MayDrag(data)) return;
  const int to = CaretAt(data.position);
  if (to < 0 || to == caret_) return;
  caret_ = to;
  UpdateLabel();
}

void InputField::OnEndDrag(PointerEventData& data) {
  // Takes in the last pointer position before the drag is closed.
  OnDrag(data);
  dragging_ = false;
}

void InputField::Rebuild() {
  UpdateLabel();
  if (CaretGraphic* c = caretGraphic_.TryGet()) c->Rebuild();
}

void InputField::OnSubmit(BaseEventData&) {
  if (!focused_) ActivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // text_ is a described field and can be set without SetText, so the units are derived from it
  // again here.
  units_ = ToUtf16(text_);
  UpdateLabel();
}

void InputField::OnUpdate() {
  if (!focused_) return;
  // Unscaled time keeps the caret blinking when the game's time is slowed or stopped.
  const double now = Time::UnscaledTime();
  // A caret move restarts the cycle in its visible half, so the caret stays shown while it is
  // being moved.
  if (caret_ != blinkCaret_) {
    blinkCaret_ = caret_;
    blinkStart_ = now;
  }
  bool visible = true;
  if (caretBlinkRate > 0) {
    const double period = 1.0 / caretBlinkRate;
    // A rate of 2 gives a period of 0.5 seconds, with the caret shown for the first 0.25.
    visible = std::fmod(now - blinkStart_, period) < period / 2;
  }
  if (visible == caretVisible_) return;
  caretVisible_ = visible;
  if (CaretGraphic* c = caretGraphic_.TryGet()) c->SetVerticesDirty();
}

void InputField::OnDisable() {
  // Ends editing first, so a field disabled while in use still raises onEndEdit.
  DeactivateInputField();
  Selectable::OnDisable();
}

// ---- caret and selection --------------------------------------------------------------------

void CaretGraphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  InputField* f = field.TryGet();
  if (!f || !f->focused_) return;
  UIText* t = f->textComponent.TryGet();
  if (!t) return;
  const TextGenerator& g = t->CachedTextGenerator();
  const auto& chars = g.Characters();
  const auto& lines = g.Lines();
  if (chars.empty() || lines.empty()) return;
  // Picks the last line that starts at or before the character: with lines starting at 0, 12 and
  // 20, character 15 is on the second.
  auto lineOf = [&](int i) {
    int l = 0;
    for (int k = 0; k < static_cast<int>(lines.size()); ++k)
      if (lines[static_cast<size_t>(k)].startCharIdx <= i) l = k;
    return lines[static_cast<size_t>(l)];
  };
  auto quad = [&](float x0, float y0, float x1, float y1, Color32 c) {
    int s = vh.CurrentVertCount();
    vh.AddVert(Vector3(x0, y0, 0), c, Vector2(0));
    vh.AddVert(Vector3(x0, y1, 0), c, Vector2(0));
    vh.AddVert(Vector3(x1, y1, 0), c, Vector2(0));
    vh.AddVert(Vector3(x1, y0, 0), c, Vector2(0));
    vh.AddTriangle(s, s + 1, s + 2);
    vh.AddTriangle(s + 2, s + 3, s);
  };
  // The laid-out characters may be fewer than the units, so both ends are clamped to the last
  // entry.
  const int n = static_cast<int>(chars.size()) - 1;
  int a = std::clamp(std::min(f->caret_, f->anchor_), 0, n);
  int b = std::clamp(std::max(f->caret_, f->anchor_), 0, n);
  if (a == b) {
    // Blinking hides only the bare caret; a selection is drawn whatever caretVisible_ says.
    if (!f->caretVisible_) return;
    const UILineInfo line = lineOf(a);
    float x = chars[static_cast<size_t>(a)].cursorPos.x;
    quad(x, line.topY - line.height, x + f->caretWidth, line.topY, ToColor32(f->caretColor));
    return;
  }
  const UILineInfo line = lineOf(a);
  quad(chars[static_cast<size_t>(a)].cursorPos.x, line.topY - line.height,
       chars[static_cast<size_t>(b)].cursorPos.x, line.topY, ToColor32(f->selectionColor));
}

}  // namespace KestoEngine
