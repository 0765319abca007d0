#pragma once
// A text field. A press selects it (UICamera's selection); while selected
// it takes typed text from the backend (InjectText, InjectBackspace,
// InjectSubmit act on the selected input). The value holds at most
// characterLimit code points (0: no limit); its label shows the value, or
// the default text while the value is empty.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEventHandler.h"

namespace qv {

class UILabel;

class UIInput : public Component, public UIEventHandler {
public:
    Ref<UILabel> label;
    std::string defaultText;
    int characterLimit = 0;
    // `current` is the input while these run.
    std::vector<std::function<void()>> onChange;
    std::vector<std::function<void()>> onSubmit;
    static UIInput* current;

    const std::string& Value() const { return value; }
    // Cut to the character limit; runs onChange when the value changes.
    void SetValue(std::string text);
    bool IsSelected() const;

    // Typing into this input (the injection functions call these).
    void Insert(std::string_view text);
    void DeleteBackward();
    void Submit();

    // The input being typed into, nullptr when none is.
    static UIInput* Selection();
    static void InjectText(std::string_view text);
    static void InjectBackspace();
    static void InjectSubmit();

    void Start() override;
    void OnDisable() override;
    void OnSelect(bool selected) override;

private:
    void UpdateLabel();
    static void Run(UIInput& input, const std::vector<std::function<void()>>& handlers);
    std::string value;
};

}  // namespace qv
