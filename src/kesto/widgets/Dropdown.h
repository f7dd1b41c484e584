// Dropdowns: a caption showing the chosen option, and a list of options shown over everything
// when the dropdown is clicked. The list is a copy of an inactive template below the dropdown
// that holds one item with a toggle; the item is copied once an option. Picking an item sets the
// value and closes the list; a click anywhere outside it, or cancel, closes it too.
#pragma once

#include <string>
#include <vector>

#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/widgets/Selectable.h"
#include "kesto/widgets/UIEvent.h"

namespace KestoEngine {

class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
  KESTO_TYPE(Dropdown, Selectable)

 public:
  struct OptionData {
    static constexpr const char* kRecordName = "OptionData";
    std::string text;
    Ref<Sprite> image;
    static void Describe(Fields<OptionData>& fields);
  };

  // Sorting order of the shown list; the blocker behind it sorts one below.
  static constexpr int kListSortingOrder = 30000;

  Dropdown() = default;
  static void Describe(Fields<Dropdown>& fields);

  Handle<UIRect> listTemplate;
  Handle<UIText> captionText;
  Handle<UIImage> captionImage;
  Handle<UIText> itemText;    // inside the template's item
  Handle<UIImage> itemImage;  // inside the template's item
  DropdownEvent onValueChanged;

  // Options kept outside the dropdown, in a list that its holders edit at will: the dropdown
  // reads them there each time it uses them, and its own changes go there too.
  class OptionList : public RefCounted {
   public:
    // Throws when the list holds something that is no option.
    virtual std::vector<OptionData> Read() const = 0;
    virtual void Append(const std::vector<OptionData>& options) = 0;
    virtual void Clear() = 0;
  };

  // The options as they are now (read from the shared list, when there is one).
  const std::vector<OptionData>& Options();
  // The value stays where it is, clamped to the new list.
  void SetOptions(std::vector<OptionData> options);
  // From now on the options live in `list`; the value is clamped to them. Null keeps the
  // options last read, in the dropdown.
  void ShareOptions(Ref<OptionList> list);
  OptionList* SharedOptions() const noexcept { return shared_.get(); }
  void AddOptions(const std::vector<OptionData>& options);
  void ClearOptions();
  int GetValue() const noexcept { return value_; }
  // Clamped to the options; raises onValueChanged when it changes.
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  // The caption shows the chosen option.
  void RefreshShownValue();
  bool IsExpanded() const;
  void Show();
  void Hide();
  // The shown list, null when closed.
  SceneObject* ShownList() const { return list_.TryGet(); }

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  void OnCancel(BaseEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Makes the list from the template, and takes it down.
  virtual Ref<SceneObject> CreateDropdownList(SceneObject* listTemplate);
  virtual void DestroyDropdownList(SceneObject* list);

 private:
  void Set(int v, bool notify);
  void OnSelectItem(int index);
  void FillItems(SceneObject* list);
  Ref<SceneObject> CreateBlocker();

  std::vector<OptionData> options_;  // while shared, the copy last read
  Ref<OptionList> shared_;
  int value_ = 0;
  Handle<SceneObject> list_;
  Handle<SceneObject> blocker_;
};

}  // namespace KestoEngine
