#pragma once

#include <memory>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// A one-line text entry. Selecting it starts editing: typed text is appended (up to the
// character limit, counted in characters, not bytes), backspace removes the last character,
// return submits and escape restores the text editing began with. Editing ends with the
// submit, escape or the loss of selection, which raise the end-edit event.
class InputField : public ComponentOf<InputField, Selectable>,
                   public UpdateSelectedHandler,
                   public PointerClickHandler {
 public:
  int characterLimit = 0;  // 0: no limit
  bool readOnly = false;
  std::weak_ptr<Text> textComponent;
  std::weak_ptr<Text> placeholder;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;

  InputField() = default;
  InputField(const InputField& other);
  InputField& operator=(const InputField&) = delete;

  const std::string& text() const { return text_; }
  // Cut to the character limit; listeners run when the text changed.
  void setText(std::string text) { set(std::move(text), true); }
  void setTextWithoutNotify(std::string text) { set(std::move(text), false); }
  bool isFocused() const { return editing_; }
  void activateInputField();
  void deactivateInputField();

  void onUpdateSelected(BaseEventData& data) override;
  void onPointerClick(PointerEventData& data) override;
  void onSelect(BaseEventData& data) override;
  void onDeselect(BaseEventData& data) override;
  void onDisable() override;

  static void registerType();

 private:
  void set(std::string text, bool notify);
  void show();

  std::string text_;
  std::string original_;
  bool editing_ = false;
};

}  // namespace engine
