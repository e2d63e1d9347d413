/*
 * Edits a UTF-8 string from keyboard input while the field is active. Selecting or clicking the
 * field starts editing and remembers the text; onUpdateSelected() then applies the keys through
 * set(), which enforces the limit, refreshes the display and notifies listeners. Escape, enter and
 * deselection end editing through deactivateInputField(), which invokes onEndEdit, whereas
 * onDisable() ends it silently.
 */
#include "engine/ui/InputField.h"

#include "engine/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Bytes after the first of a UTF-8 character have the top bits 10. In the pair 0xC3 0xA9, the
// second masks to 0x80 and the first to 0xC0, so the pair counts as one character.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t characters(const std::string& s) {
  std::size_t n = 0;
  for (char c : s)
    if (!continuation(c)) ++n;
  return n;
}

// The first `limit` characters of `s`.
std::string firstCharacters(const std::string& s, std::size_t limit) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!continuation(s[i])) {
      // Cuts just before the next character starts, so none is split. With limit 2, the bytes 0x61
      // 0xC3 0xA9 0x62 are cut at index 3.
      if (n == limit) return s.substr(0, i);
      ++n;
    }
  }
  return s;
}

void dropLastCharacter(std::string& s) {
  while (!s.empty() && continuation(s.back())) s.pop_back();
  if (!s.empty()) s.pop_back();
}

}  // namespace

InputField::InputField(const InputField& other)
    : ComponentOf<InputField, Selectable>(other),
      characterLimit(other.characterLimit),
      readOnly(other.readOnly),
      text_(other.text_) {}

void InputField::set(std::string text, bool notify) {
  // A limit of 0 or less means no limit.
  if (characterLimit > 0 && characters(text) > static_cast<std::size_t>(characterLimit))
    text = firstCharacters(text, static_cast<std::size_t>(characterLimit));
  // Compared after the cut, so typing into a full field changes nothing and notifies nobody.
  if (text == text_) return;
  text_ = std::move(text);
  show();
  if (notify) onValueChanged.invoke(text_);
}

void InputField::show() {
  if (auto t = textComponent.lock()) t->setText(text_);
  if (auto p = placeholder.lock()) p->setEnabled(text_.empty());
}

void InputField::activateInputField() {
  // Selecting and clicking can both arrive here; the editing_ test keeps the second from
  // overwriting the text that escape restores.
  if (editing_ || !isInteractable() || !isActiveAndEnabled()) return;
  editing_ = true;
  original_ = text_;
}

void InputField::deactivateInputField() {
  if (!editing_) return;
  // Cleared before the event, so a listener that deactivates the field again returns at once
  // instead of recursing.
  editing_ = false;
  onEndEdit.invoke(text_);
}

void InputField::onUpdateSelected(BaseEventData&) {
  if (!editing_ || readOnly) return;
  // The old text is put back first, so onEndEdit reports the restored text. Other keys are then
  // ignored.
  if (Input::getKeyDown("escape")) {
    set(original_, true);
    deactivateInputField();
    return;
  }
  std::string next = text_;
  if (Input::getKeyDown("backspace")) dropLastCharacter(next);
  for (char c : Input::inputString())
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) next += c;  // no control codes
  set(std::move(next), true);
  if (Input::getKeyDown("return") || Input::getKeyDown("enter")) {
    // Copied because an onEndEdit listener may change text_ before onSubmit runs.
    const std::string submitted = text_;
    deactivateInputField();
    onSubmit.invoke(submitted);
  }
}

void InputField::onPointerClick(PointerEventData& data) {
  if (leftButton(data)) activateInputField();
}

void InputField::onSelect(BaseEventData& data) {
  Selectable::onSelect(data);
  activateInputField();
}

// Editing ends before the base class handles the deselection, so onEndEdit comes first.
void InputField::onDeselect(BaseEventData& data) {
  deactivateInputField();
  Selectable::onDeselect(data);
}

void InputField::onDisable() {
  editing_ = false;
  Selectable::onDisable();
}

void InputField::registerType() {
  auto b = ComponentRegistry::instance().add<InputField>();
  addSelectableFields(b);
  b.field("characterLimit", &InputField::characterLimit)
      .field("readOnly", &InputField::readOnly)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .setter<std::string>(
          "text", [](InputField& f, std::string t) { f.setTextWithoutNotify(std::move(t)); });
}

}  // namespace engine
