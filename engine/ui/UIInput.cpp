/*
 * Keeps the text of a field and routes typing to it. All inputs share one selection: OnSelect sets
 * it, and the Inject functions forward to it or do nothing when there is none. Edits go through
 * SetValue, which refreshes the label before it runs onChange.
 */
#include "engine/ui/UIInput.h"

#include "engine/ui/UILabel.h"
#include "engine/core/Utf8.h"

namespace qv {
namespace {
Ref<UIInput> selection;
}

UIInput* UIInput::current = nullptr;

UIInput* UIInput::Selection() {
    return selection.Get();
}
bool UIInput::IsSelected() const {
    return selection.Get() == this;
}

// Handlers run from a copy, so one of them may change the list; current is put back afterwards, so
// nested runs for another input leave the outer one intact.
void UIInput::Run(UIInput& input, const std::vector<std::function<void()>>& handlers) {
    UIInput* outer = current;
    current = &input;
    const auto copy = handlers;
    for (const auto& handler : copy) {
        if (handler) handler();
    }
    current = outer;
}

void UIInput::SetValue(std::string text) {
    // Cut before comparing: typing into a full field leaves the value equal, and onChange does not
    // run.
    if (characterLimit > 0) text = std::string(utf8::Prefix(text, static_cast<std::size_t>(characterLimit)));
    if (text == value) return;
    value = std::move(text);
    UpdateLabel();
    Run(*this, onChange);
}

void UIInput::Insert(std::string_view text) {
    std::string added;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            // Stored before Submit, so that onSubmit sees the text ahead of the line break; the
            // rest joins whatever value the handlers leave.
            SetValue(value + added);
            Submit();
            added.clear();
            continue;
        }
        added += c;
    }
    if (!added.empty()) SetValue(value + added);
}

void UIInput::DeleteBackward() {
    if (value.empty()) return;
    // Drop the last code point: step back over continuation bytes.
    std::size_t end = value.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    // For the bytes 61 C3 A9, end has moved from 2 to 1, so both bytes of the last character go
    // and 61 stays.
    SetValue(value.substr(0, end));
}

void UIInput::Submit() {
    Run(*this, onSubmit);
}

void UIInput::InjectText(std::string_view text) {
    if (UIInput* input = Selection()) input->Insert(text);
}
void UIInput::InjectBackspace() {
    if (UIInput* input = Selection()) input->DeleteBackward();
}
void UIInput::InjectSubmit() {
    if (UIInput* input = Selection()) input->Submit();
}

void UIInput::Start() {
    UpdateLabel();
}

void UIInput::OnDisable() {
    if (IsSelected()) selection.Reset();
}

void UIInput::OnSelect(bool selected) {
    if (selected) {
        selection = this;
    } else if (IsSelected()) {
        // Reset only while still selected, so a late deselect cannot clear another input's newer
        // selection.
        selection.Reset();
    }
    UpdateLabel();
}

void UIInput::UpdateLabel() {
    UILabel* l = label.Get();
    if (l == nullptr) return;
    l->SetText(value.empty() && !IsSelected() ? defaultText : value);
}

}  // namespace qv
