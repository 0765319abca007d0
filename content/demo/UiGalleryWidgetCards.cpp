// The gallery's header and its cards of single widgets: labels, pictures,
// buttons, the toggle group, progress and slider, and text input.
#include <array>
#include <cmath>
#include <string>

#include "content/demo/UiGallerySections.h"
#include "content/demo/UiGalleryStyle.h"
#include "content/procedural/Rgba.h"
#include "engine/core/Component.h"
#include "engine/ui/UI.h"

namespace quelvar::content::gallery {
namespace {

using namespace qv;
using procedural::Hex;

// The three toggles of the card share this number, which ties them into one group.
constexpr int TOGGLE_GROUP = 7;
constexpr float START_PROGRESS = 0.65f;

// Counts the taps of the gallery's button into its label.
class TapCounter : public Component {
public:
    // A Ref rather than a plain pointer, so Count can find the label gone and still keep the
    // tally.
    Ref<UILabel> label;
    void Count() {
        ++taps;
        if (UILabel* l = label.Get()) l->SetText("Taps: " + std::to_string(taps));
    }

private:
    // Starts at zero to match the "Taps: 0" that BuildButtonsCard writes into the label.
    int taps = 0;
};

}  // namespace

void BuildHeader(GalleryBuilder& b, Transform& root) {
    UILabel* title =
        b.Label("Heading", root, {0, 888}, "Quelvar UI Gallery", 64, Hex(0xF5F7FF), 1, UIPivot::Center);
    title->SetEffect(UILabelEffect::Outline);
    title->SetEffectColor(Hex(0x1F5FA8));
    title->SetEffectDistance({3, 3});
    // The bracketed codes colour the text up to the next [-]. They repeat SKY, AMBER and MINT by
    // value, so a change to the palette must be made here as well.
    b.Label("Subtitle", root, {0, 828},
            "[4CC9F0]Tap,[-] [FFD166]drag[-] and [06D6A0]type:[-] every widget of the toolkit", 28, MUTED, 1,
            UIPivot::Center);
}

void BuildLabelsCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("LabelsCard", root, {-265, 640}, CARD_TALL, "Labels", SKY);
    b.Label("Markup", card, {-230, 70},
            "[FF6B6B]Coral,[-] [FFD166]amber,[-] [06D6A0]mint[-] and [4CC9F0]sky[-]", 30, TEXT, 1);
    UILabel* outlined = b.Label("Outlined", card, {-230, 12}, "Outlined heading", 44, Hex(0xFFF4D6), 1);
    outlined->SetEffect(UILabelEffect::Outline);
    outlined->SetEffectColor(Hex(0xD9480F));
    outlined->SetEffectDistance({2, 2});
    // Built empty so that the overflow mode and width are in place before the long text arrives.
    // With the width held at 460 and the pivot at the top left, added lines grow downward from y
    // -40 and leave the heading above alone.
    UILabel* wrapped = b.Label("Wrapped", card, {-230, -40}, "", 24, MUTED, 1, UIPivot::TopLeft);
    wrapped->SetOverflow(UILabelOverflow::ResizeHeight);
    wrapped->SetWidth(460);
    wrapped->SetText(
        "Long text wraps at the width of its label and flows onto as many lines as it needs, "
        "word by word.");
}

void BuildPicturesCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("PicturesCard", root, {265, 640}, CARD_TALL, "Sprites & textures", AMBER);
    const std::array<const char*, 6> icons{"Star", "Heart", "Coin", "Gem", "Shield", "Bolt"};
    // Six icons sit at x -200, -120 and so on up to 200; at 72 wide on a step of 80 they leave
    // gaps of 8. The same string names both the object and its atlas sprite.
    for (std::size_t i = 0; i < icons.size(); ++i)
        b.Sprite(icons[i], card, {-200.0f + 80 * static_cast<float>(i), 40}, {72, 72}, icons[i], 2);
    b.Sprite("MeterTrack", card, {0, -50}, {440, 36}, "Track", 2);
    // Has the place and size of the track but one depth higher, so the track shows through where
    // the meter is not filled.
    UITexture* meter = b.Widget<UITexture>("Meter", card, {0, -50}, {440, 36}, 3);
    meter->SetTextureName(METER_TEXTURE);
    // The caption below states this amount as fixed text, so the two must be changed together.
    meter->SetFillAmount(0.7f);
    b.Label("MeterCaption", card, {-220, -96}, "A texture filled to 70%", 24, MUTED, 2);
}

void BuildButtonsCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("ButtonsCard", root, {-265, 350}, CARD_MEDIUM, "Buttons", SKY);
    UIButton* tap = MakeButton(b, "TapButton", card, {-100, 10}, {240, 88}, "Button", "Tap me", 34);
    // The counter lives on the button's own object, and the click handler reaches it through a
    // Ref, so a click does nothing if the counter has been removed.
    auto* counter = tap->gameObject().AddComponent<TapCounter>();
    counter->label = b.Label("TapCount", card, {50, 10}, "Taps: 0", 36, TEXT, 2);
    tap->onClick.push_back([counter = Ref<TapCounter>(counter)] {
        if (TapCounter* c = counter.Get()) c->Count();
    });
    UIButton* disabled =
        MakeButton(b, "DisabledButton", card, {-100, -78}, {200, 60}, "ButtonQuiet", "Disabled", 26);
    disabled->SetIsEnabled(false);
    b.Label("DisabledNote", card, {30, -78}, "taps pass through", 24, MUTED, 2);
}

void BuildTogglesCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("TogglesCard", root, {265, 350}, CARD_MEDIUM, "Toggle group", MINT);
    // The starting text agrees with the toggle switched on at the end of the first pass through
    // the loop.
    UILabel* choice = b.Label("Choice", card, {-230, -75}, "Chosen: A", 30, TEXT, 2);
    const std::array<std::string, 3> letters{"A", "B", "C"};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // A plain widget spans the box and the letter, so the whole 150 by 80 area takes the tap,
        // not just the 56 unit box. Centres at -160, 0 and 160 leave 10 units between areas.
        UIWidget* area = b.Widget<UIWidget>("Toggle" + letters[i], card,
                                            {-160.0f + 160 * static_cast<float>(i), 10}, {150, 80}, 2);
        area->gameObject().AddComponent<UIBoxCollider>();
        b.Sprite("Box", area->transform(), {-40, 0}, {56, 56}, "Box", 3);
        UISprite* check = b.Sprite("Check", area->transform(), {-40, 0}, {56, 56}, "Check", 4);
        b.Label("Caption", area->transform(), {0, 0}, letters[i], 34, TEXT, 3);
        auto* toggle = area->gameObject().AddComponent<UIToggle>();
        toggle->group = TOGGLE_GROUP;
        toggle->activeSprite = check;
        // Only a toggle that has just turned on writes the label. When the choice moves from A to
        // B, a report from A of being off is skipped, so it cannot overwrite "Chosen: B".
        toggle->onChange.push_back([choice = Ref<UILabel>(choice), letter = letters[i]] {
            if (UIToggle::current->Value() && choice) choice->SetText("Chosen: " + letter);
        });
        // Done after the group, the check sprite and the callback are set, so the first choice
        // goes through the same path as a tap.
        if (i == 0) toggle->SetValue(true);
    }
}

void BuildProgressCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("ProgressCard", root, {-265, 110}, CARD_SHORT, "Progress & slider", CORAL);
    // Left empty because the slider's callback supplies the first percentage.
    UILabel* percent = b.Label("ProgressValue", card, {230, 66}, "", 30, AMBER, 1, UIPivot::Right);

    UISprite* track = b.Sprite("Progress", card, {0, 10}, {440, 28}, "Track", 2);
    auto* bar = track->gameObject().AddComponent<UIProgressBar>();
    bar->foregroundWidget = b.Sprite("Fill", track->transform(), {0, 0}, {440, 28}, "BarFill", 3);

    UISprite* rail = b.Sprite("Slider", card, {0, -50}, {440, 16}, "SliderTrack", 2);
    auto* collider = rail->gameObject().AddComponent<UIBoxCollider>();
    // Reaches 20 units past each end of the rail, which makes the values 0 and 1 easier to hit.
    collider->SetSize({480, 64});  // a thin rail, but a finger-sized target
    auto* slider = rail->gameObject().AddComponent<UISlider>();
    slider->foregroundWidget = b.Sprite("Fill", rail->transform(), {0, 0}, {440, 16}, "SliderFill", 3);
    UISprite* knob = b.Sprite("Knob", rail->transform(), {0, 0}, {52, 52}, "Knob", 4);
    // The slider drives the other three widgets from here; the bar has no callback of its own in
    // this card, so setting it does not lead back to the slider.
    slider->onChange.push_back(
        [bar = Ref<UIProgressBar>(bar), knob = Ref<UIWidget>(knob), percent = Ref<UILabel>(percent)] {
            const float value = UIProgressBar::current->Value();
            if (bar) bar->SetValue(value);
            // The rail is centred on zero, so 0 maps to -220 and 1 to 220; the 440 must match the
            // rail's width.
            if (knob) knob->transform().SetLocalPosition({(value - 0.5f) * 440, 0});
            // Rounds to the nearest whole percent, so 0.656 shows as 66%.
            if (percent) percent->SetText(std::to_string(static_cast<int>(std::lround(value * 100))) + "%");
        });
    // Must follow the callback's registration, since the bar, the knob and the label get their
    // values only there. At 0.65 the knob goes to x 66 and the label reads "65%".
    slider->SetValue(START_PROGRESS);
}

void BuildInputCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("InputCard", root, {265, 110}, CARD_SHORT, "Text input", LILAC);
    UISprite* field = b.Sprite("NameInput", card, {0, -2}, {440, 76}, "Field", 2);
    field->gameObject().AddComponent<UIBoxCollider>();
    auto* input = field->gameObject().AddComponent<UIInput>();
    input->label = b.Label("Label", field->transform(), {-200, 0}, "", 30, TEXT, 3);
    input->defaultText = "Tap to type a name";
    input->characterLimit = 18;
    UILabel* echo = b.Label("NameEcho", card, {-230, -68}, "Hello, pilot!", 26, MUTED, 2);
    // An emptied field falls back to "pilot", which restores the greeting the label started with;
    // typing Nova gives "Hello, Nova!".
    input->onChange.push_back([echo = Ref<UILabel>(echo)] {
        const std::string& name = UIInput::current->Value();
        if (echo) echo->SetText("Hello, " + (name.empty() ? std::string("pilot") : name) + "!");
    });
}

}  // namespace quelvar::content::gallery
