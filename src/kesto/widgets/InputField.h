// Input fields: one line of editable text. Selecting the field focuses it with all its text
// selected; typed text (keys and the frame's text input, so any script the platform's input
// method gives) replaces the selection at the caret; Backspace, Delete, the arrows, Home and End
// edit and move; dragging over a focused field selects from where the press began to the
// pointer; Enter or losing the selection ends the edit (onEndEdit). The caret and the
// selection are drawn by a child graphic over the text; the caret blinks, and shows steadily for
// a moment after each move.
#pragma once

#include <string>

#include "kesto/canvas/text/UIText.h"
#include "kesto/widgets/Selectable.h"
#include "kesto/widgets/UIEvent.h"

namespace KestoEngine {

class InputField;

// Draws an input field's caret, or its selection, over its text.
class CaretGraphic : public MaskableGraphic {
  KESTO_TYPE(CaretGraphic, MaskableGraphic)

 public:
  CaretGraphic() = default;
  Handle<InputField> field;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
};

class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public ISubmitHandler {
  KESTO_TYPE(InputField, Selectable)

 public:
  // Checks one typed character: (text, index, character) -> the character to insert, 0 for none.
  using OnValidateInput =
      Callback<struct InputValidateTag, char16_t(std::string, int32_t, char16_t)>;
  InputField() = default;
  static void Describe(Fields<InputField>& fields);

  Handle<UIText> textComponent;
  Handle<Graphic> placeholder;
  // Most UTF-16 units the text may hold; 0 for no limit.
  int characterLimit = 0;
  bool readOnly = false;
  float caretWidth = 2.0f;
  // Blinks a second; 0 keeps the caret shown.
  float caretBlinkRate = 0.85f;
  Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
  Color selectionColor{0.66f, 0.8f, 1.0f, 0.75f};
  InputFieldEvent onValueChanged;
  InputFieldEvent onEndEdit;

  const std::string& GetText() const noexcept { return text_; }
  // Cut to the character limit; raises onValueChanged when the text changes.
  void SetText(std::string text);
  bool IsFocused() const noexcept { return focused_; }
  // The caret and the other end of the selection, in UTF-16 units.
  int CaretPosition() const noexcept { return caret_; }
  int SelectionAnchor() const noexcept { return anchor_; }
  void SetCaretPosition(int pos);
  void SelectAll();
  void ActivateInputField();
  void DeactivateInputField();
  // Inserts text at the caret as if typed.
  void Append(std::string_view utf8);

  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;
  void OnUpdateSelected(BaseEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  // Brings the label and the drawing of the caret or selection up to date now.
  void Rebuild();
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  // Whether the caret is drawn in this frame's blink.
  bool CaretVisible() const noexcept { return caretVisible_; }

 private:
  friend class CaretGraphic;
  void Changed(bool notify);
  void UpdateLabel();
  void DeleteSelection();
  void EnsureCaret();
  int Length() const { return static_cast<int>(units_.size()); }
  // The caret position nearest a screen point along the text; -1 without a text.
  int CaretAt(Vector2 screen) const;
  bool MayDrag(const PointerEventData& data) const;

  std::string text_;
  std::u16string units_;  // the text being edited
  Handle<CaretGraphic> caretGraphic_;
  int caret_ = 0, anchor_ = 0;
  bool focused_ = false;
  bool dragging_ = false;
  bool caretVisible_ = true;
  int blinkCaret_ = -1;    // the caret position the blink last saw
  double blinkStart_ = 0;  // unscaled seconds when the caret last moved
};

}  // namespace KestoEngine
