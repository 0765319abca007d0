#include "content/demo/UiGallery.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "content/procedural/ArtFactory.h"
#include "content/procedural/ArtFrame.h"
#include "content/procedural/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"

namespace quelvar::content {
namespace {

using namespace qv;
using procedural::Hex;

// --- names and palette ---------------------------------------------------------

constexpr const char* SCENE_NAME = "UiGallery";
constexpr const char* ATLAS_NAME = "UiGallery";
constexpr const char* ATLAS_TEXTURE = "UiGalleryAtlas";
constexpr const char* BACKDROP_TEXTURE = "UiGalleryBackdrop";
constexpr const char* METER_TEXTURE = "UiGalleryMeter";

constexpr int MANUAL_WIDTH = 1080;
constexpr int LIST_ROWS = 1000;
constexpr int LIST_ROW_OBJECTS = 12;  // enough to cover the view plus a row at each end
constexpr float LIST_ROW_PITCH = 56;
constexpr float LIST_VIEW_SIZE = 470;
constexpr int TOGGLE_GROUP = 7;
constexpr float START_PROGRESS = 0.65f;

constexpr Color TEXT = Hex(0xE8ECFF);
constexpr Color MUTED = Hex(0x8EA4C8);
constexpr Color SKY = Hex(0x4CC9F0);
constexpr Color AMBER = Hex(0xFFD166);
constexpr Color CORAL = Hex(0xFF6B6B);
constexpr Color MINT = Hex(0x06D6A0);
constexpr Color LILAC = Hex(0xB392F0);
constexpr Color INK = Hex(0x0B1030);

// Cards are the large panels each group of widgets sits on.
struct CardSize {
    int width;
    int height;
};
constexpr CardSize CARD_TALL{510, 300};
constexpr CardSize CARD_MEDIUM{510, 240};
constexpr CardSize CARD_SHORT{510, 200};
constexpr CardSize CARD_LIST{510, 560};
constexpr CardSize CARD_WIDE{1050, 330};
constexpr std::array<CardSize, 5> CARD_SIZES{CARD_TALL, CARD_MEDIUM, CARD_SHORT, CARD_LIST, CARD_WIDE};

std::string CardSprite(CardSize size) {
    return "Card" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

// --- pictures ------------------------------------------------------------------

namespace art {

using namespace qv::procedural;

constexpr int ATLAS_WIDTH = 1024;
constexpr int ATLAS_PADDING = 2;  // keeps linear filtering from bleeding neighbours in
// Flat panels lose nothing when painted at half size and stretched.
constexpr int CARD_SCALE = 2;

// Sprites are stretched without slicing, so every picture is painted at the
// aspect it is shown at; only then do its corners stay round.
Path RoundedRect(Vector2 min, Vector2 max, float radius) {
    constexpr int STEPS = 12;
    const std::array<Vector2, 4> centres{
        Vector2{max.x - radius, min.y + radius}, Vector2{max.x - radius, max.y - radius},
        Vector2{min.x + radius, max.y - radius}, Vector2{min.x + radius, min.y + radius}};
    Path::Contour points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= STEPS; ++i) {
            const float angle = (-90.0f + 90.0f * corner + 90.0f * i / STEPS) * math::DEG2RAD;
            points.push_back(centres[corner] + Vector2{std::cos(angle), std::sin(angle)} * radius);
        }
    }
    return Path(std::move(points));
}

Paint Vertical(float top, float bottom, std::vector<ColorStop> stops) {
    return Paint::Linear({0, top}, {0, bottom}, std::move(stops));
}

Image Card(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height), r = 14;
    Canvas c(width, height);
    const Path body = RoundedRect({1, 1}, {w - 1, h - 1}, r);
    c.Fill(body, Vertical(0, h, {{0, Hex(0x232E62, 0.95f)}, {1, Hex(0x151C40, 0.95f)}}));
    c.Outline(body, 1.5f, Hex(0x41519A, 0.9f));
    c.Stroke({{r, 3}, {w - r, 3}}, 1, Hex(0xFFFFFF, 0.12f));
    return c.ToImage();
}

Image Pill(int width, int height, std::vector<ColorStop> fill, Color rim, float rimWidth, bool gloss) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Canvas c(width, height);
    const Path body = RoundedRect({2, 2}, {w - 2, h - 2}, (h - 4) * 0.5f);
    c.Fill(body, Paint::Linear({2, 0}, {w - 2, 0}, std::move(fill)));
    if (gloss) c.Fill(RoundedRect({h * 0.3f, 5}, {w - h * 0.3f, h * 0.45f}, h * 0.18f), Hex(0xFFFFFF, 0.22f));
    if (rimWidth > 0) c.Outline(body, rimWidth, rim);
    return c.ToImage();
}

Image Button(int width, int height, Color top, Color bottom, Color rim) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Canvas c(width, height);
    const Path body = RoundedRect({2, 2}, {w - 2, h - 2}, (h - 4) * 0.5f);
    c.Fill(body, Vertical(2, h - 2, {{0, top}, {1, bottom}}));
    c.Fill(RoundedRect({h * 0.3f, 6}, {w - h * 0.3f, h * 0.42f}, h * 0.16f), Hex(0xFFFFFF, 0.25f));
    c.Outline(body, 3, rim);
    return c.ToImage();
}

Image Frame(int width, int height, float radius, Color top, Color bottom, Color rim, float rimWidth) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Canvas c(width, height);
    const Path body = RoundedRect({rimWidth, rimWidth}, {w - rimWidth, h - rimWidth}, radius);
    c.Fill(body, Vertical(0, h, {{0, top}, {1, bottom}}));
    c.Outline(body, rimWidth, rim);
    return c.ToImage();
}

Image Check(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    c.Glow(f.P(0, 0), f.L(0.9f), WithAlpha(MINT, 0.35f));
    c.Stroke(f.Map({{-0.55f, 0.0f}, {-0.15f, 0.4f}, {0.55f, -0.4f}}), f.L(0.26f), MINT);
    return c.ToImage();
}

Image Knob(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    c.Glow(f.P(0, 0), f.L(1), WithAlpha(SKY, 0.5f));
    c.Fill(Path::Circle(f.P(0, 0), f.L(0.7f)),
           Paint::Radial(f.P(-0.2f, -0.3f), f.L(0.9f), Hex(0xFFFFFF), Hex(0xC9D6F5)));
    c.Outline(Path::Circle(f.P(0, 0), f.L(0.7f)), f.L(0.12f), SKY);
    return c.ToImage();
}

// Icons: a dark rim under each fill, so they read on light and dark cells alike.
void Shape(Canvas& c, const std::vector<Path>& parts, const Paint& fill, float rim) {
    for (const Path& p : parts) c.Outline(p, rim, Hex(0x10122A));
    for (const Path& p : parts) c.Fill(p, fill);
}

Image Star(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    Path::Contour points;
    for (int i = 0; i < 10; ++i) {
        const float angle = (-90.0f + 36.0f * i) * math::DEG2RAD, radius = i % 2 == 0 ? 0.88f : 0.4f;
        points.push_back(f.P(std::cos(angle) * radius, std::sin(angle) * radius + 0.06f));
    }
    c.Glow(f.P(0, 0), f.L(1), WithAlpha(AMBER, 0.3f));
    Shape(c, {Path(points)}, Paint::Radial(f.P(-0.2f, -0.3f), f.L(1.1f), Hex(0xFFF6C8), Hex(0xF29E02)),
          f.L(0.1f));
    return c.ToImage();
}

Image Heart(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    const std::vector<Path> parts{Path::Circle(f.P(-0.38f, -0.28f), f.L(0.42f)),
                                  Path::Circle(f.P(0.38f, -0.28f), f.L(0.42f)),
                                  Path::Polygon(f.Map({{-0.78f, -0.12f}, {0.78f, -0.12f}, {0, 0.82f}}))};
    Shape(c, parts, Paint::Radial(f.P(-0.3f, -0.4f), f.L(1.2f), Hex(0xFFB3B3), Hex(0xE23B53)), f.L(0.1f));
    return c.ToImage();
}

Image Coin(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    Shape(c, {Path::Circle(f.P(0, 0), f.L(0.82f))},
          Paint::Radial(f.P(-0.3f, -0.3f), f.L(1.2f), Hex(0xFFF0A8), Hex(0xE39A00)), f.L(0.1f));
    c.Fill(Path::Ring(f.P(0, 0), f.L(0.64f), f.L(0.54f)), Hex(0xB36F00, 0.8f));
    c.Fill(Path::Rectangle(f.P(-0.12f, -0.34f), f.P(0.12f, 0.34f)), Hex(0xB36F00, 0.8f));
    return c.ToImage();
}

Image Gem(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    const Path gem =
        Path::Polygon(f.Map({{-0.5f, -0.7f}, {0.5f, -0.7f}, {0.9f, -0.22f}, {0, 0.88f}, {-0.9f, -0.22f}}));
    Shape(c, {gem}, Vertical(f.P(0, -0.7f).y, f.P(0, 0.88f).y, {{0, Hex(0xA8F4FF)}, {1, Hex(0x1F7FC4)}}),
          f.L(0.1f));
    c.Fill(Path::Polygon(f.Map({{-0.5f, -0.7f}, {0.5f, -0.7f}, {0.25f, -0.22f}, {-0.25f, -0.22f}})),
           Hex(0xFFFFFF, 0.35f));
    c.Fill(Path::Polygon(f.Map({{-0.25f, -0.22f}, {0.25f, -0.22f}, {0, 0.88f}})), Hex(0xFFFFFF, 0.15f));
    return c.ToImage();
}

Image Shield(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    const Path shield =
        f.Symmetric({{0, -0.88f}, {0.72f, -0.62f}, {0.7f, 0.08f}, {0.42f, 0.55f}, {0, 0.88f}});
    Shape(c, {shield}, Vertical(f.P(0, -0.88f).y, f.P(0, 0.88f).y, {{0, Hex(0x9CF6D5)}, {1, Hex(0x049C74)}}),
          f.L(0.1f));
    c.Fill(f.Symmetric({{0, -0.62f}, {0.22f, -0.52f}, {0.2f, 0.2f}, {0, 0.5f}}), Hex(0xFFFFFF, 0.3f));
    return c.ToImage();
}

Image Bolt(int size) {
    const ArtFrame f{static_cast<float>(size)};
    Canvas c(size, size);
    const Path bolt = Path::Polygon(f.Map({{0.18f, -0.92f},
                                           {-0.56f, 0.1f},
                                           {-0.06f, 0.1f},
                                           {-0.22f, 0.92f},
                                           {0.56f, -0.16f},
                                           {0.06f, -0.16f}}));
    c.Glow(f.P(0, 0), f.L(1), WithAlpha(LILAC, 0.35f));
    Shape(c, {bolt}, Vertical(f.P(0, -0.92f).y, f.P(0, 0.92f).y, {{0, Hex(0xF3E8FF)}, {1, Hex(0x8A5CE6)}}),
          f.L(0.1f));
    return c.ToImage();
}

// A deep blue sky with two soft lights and scattered stars, painted small
// and stretched over the whole screen.
Image Backdrop(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Canvas c(width, height);
    c.FillAll(Vertical(0, h, {{0, Hex(0x0A0F2C)}, {0.55f, Hex(0x101743)}, {1, Hex(0x1B1240)}}));
    c.Glow({w * 0.15f, h * 0.12f}, w * 0.75f, WithAlpha(SKY, 0.16f), 1.6f);
    c.Glow({w * 0.9f, h * 0.85f}, w * 0.85f, WithAlpha(LILAC, 0.14f), 1.6f);
    std::uint32_t seed = 0x9E3779B9u;  // fixed, so every run paints the same sky
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 110; ++i) {
        const Vector2 at{next() * w, next() * h};
        const float radius = 0.4f + next() * 0.8f;
        c.Fill(Path::Circle(at, radius), Hex(0xFFFFFF, 0.3f + next() * 0.6f));
    }
    return c.ToImage();
}

Image Meter(int width, int height) {
    return Pill(width, height, {{0, CORAL}, {0.3f, AMBER}, {0.55f, MINT}, {0.8f, SKY}, {1, LILAC}},
                Hex(0x10122A), 2, true);
}

struct Piece {
    std::string name;
    Image image;
};

std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    for (CardSize size : CARD_SIZES)
        pieces.push_back({CardSprite(size), Card(size.width / CARD_SCALE, size.height / CARD_SCALE)});
    pieces.push_back({"Button", Button(240, 88, Hex(0x7FE9FF), Hex(0x2C8BD8), Hex(0x0E3A66))});
    pieces.push_back({"ButtonQuiet", Button(200, 60, Hex(0xD9E1F5), Hex(0x8C99B8), Hex(0x2A3352))});
    pieces.push_back({"Box", Frame(56, 56, 12, Hex(0x121A3F), Hex(0x0C1230), SKY, 3)});
    pieces.push_back({"Check", Check(56)});
    pieces.push_back(
        {"Track", Pill(440, 28, {{0, Hex(0x0B1029)}, {1, Hex(0x0B1029)}}, Hex(0x34417E), 1.5f, false)});
    pieces.push_back(
        {"BarFill", Pill(440, 28, {{0, CORAL}, {0.5f, AMBER}, {1, MINT}}, Hex(0x10122A), 0, true)});
    pieces.push_back(
        {"SliderTrack", Pill(440, 16, {{0, Hex(0x0B1029)}, {1, Hex(0x0B1029)}}, Hex(0x34417E), 1.5f, false)});
    pieces.push_back({"SliderFill", Pill(440, 16, {{0, SKY}, {1, LILAC}}, Hex(0x10122A), 0, false)});
    pieces.push_back({"Knob", Knob(52)});
    pieces.push_back({"Field", Frame(440, 76, 16, Hex(0x0D1333), Hex(0x090E28), LILAC, 2)});
    pieces.push_back({"Cell", Frame(68, 68, 8, Hex(0x2A3774), Hex(0x1B2452), Hex(0x45559E), 1)});
    // White, so each row tints its own stripe.
    pieces.push_back({"Stripe", Frame(225, 26, 8, Color::White(), Color::White(), Color::White(), 0.5f)});
    pieces.push_back({"Star", Star(80)});
    pieces.push_back({"Heart", Heart(80)});
    pieces.push_back({"Coin", Coin(80)});
    pieces.push_back({"Gem", Gem(80)});
    pieces.push_back({"Shield", Shield(80)});
    pieces.push_back({"Bolt", Bolt(80)});
    pieces.push_back({"Ship", ArtFactory::PlayerShip(88)});
    pieces.push_back({"Raider", ArtFactory::EnemyShip(88)});
    pieces.push_back({"Orb", ArtFactory::EnemyBullet(64)});
    return pieces;
}

void CopyInto(Image& sheet, const Image& piece, int x, int y) {
    for (int row = 0; row < piece.height; ++row)
        std::memcpy(sheet.Pixel(x, y + row), piece.Pixel(0, row), static_cast<std::size_t>(piece.width) * 4);
}

// Packs the pieces in shelves, left to right, into one sheet and cuts it into sprites.
void RegisterAtlas() {
    std::vector<Piece> pieces = Pieces();
    std::vector<Rect> places;
    int x = ATLAS_PADDING, y = ATLAS_PADDING, shelf = 0;
    for (const Piece& piece : pieces) {
        if (x + piece.image.width + ATLAS_PADDING > ATLAS_WIDTH) {
            x = ATLAS_PADDING;
            y += shelf + ATLAS_PADDING;
            shelf = 0;
        }
        places.emplace_back(static_cast<float>(x), static_cast<float>(y),
                            static_cast<float>(piece.image.width), static_cast<float>(piece.image.height));
        x += piece.image.width + ATLAS_PADDING;
        shelf = std::max(shelf, piece.image.height);
    }
    Image sheet(ATLAS_WIDTH, y + shelf + ATLAS_PADDING);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        CopyInto(sheet, pieces[i].image, static_cast<int>(places[i].x), static_cast<int>(places[i].y));
    const TextureId texture = Textures::Create(ATLAS_TEXTURE, std::move(sheet));
    SpriteAtlas& atlas = Sprites::CreateAtlas(ATLAS_NAME, texture);
    for (std::size_t i = 0; i < pieces.size(); ++i) atlas.Add(pieces[i].name, places[i]);
}

void RegisterPictures() {
    if (Sprites::FindAtlas(ATLAS_NAME) != nullptr) return;  // painted once per process
    RegisterAtlas();
    Textures::Create(BACKDROP_TEXTURE, Backdrop(360, 640));
    Textures::Create(METER_TEXTURE, Meter(440, 36));
}

}  // namespace art

// --- building blocks -----------------------------------------------------------

// Counts the taps of the gallery's button into its label.
class TapCounter : public Component {
public:
    Ref<UILabel> label;
    void Count() {
        ++taps;
        if (UILabel* l = label.Get()) l->SetText("Taps: " + std::to_string(taps));
    }

private:
    int taps = 0;
};

class GalleryBuilder {
public:
    explicit GalleryBuilder(World& w) : world(w) {}

    GameObject& Object(const std::string& name, Transform& parent, Vector2 at) {
        GameObject* go = world.CreateObject(name, &parent);
        go->transform().SetLocalPosition(at);
        return *go;
    }

    template <typename T>
    T* Widget(const std::string& name, Transform& parent, Vector2 at, Vector2 size, int depth) {
        T* widget = Object(name, parent, at).template AddComponent<T>();
        widget->SetDimensions(size.x, size.y);
        widget->SetDepth(depth);
        return widget;
    }

    UISprite* Sprite(const std::string& name, Transform& parent, Vector2 at, Vector2 size,
                     const std::string& sprite, int depth) {
        UISprite* s = Widget<UISprite>(name, parent, at, size, depth);
        s->SetAtlasName(ATLAS_NAME);
        s->SetSpriteName(sprite);
        return s;
    }

    // A one-line label placed by its pivot (left-aligned by default).
    UILabel* Label(const std::string& name, Transform& parent, Vector2 at, const std::string& text,
                   float fontSize, Color color, int depth, UIPivot pivot = UIPivot::Left) {
        UILabel* label = Object(name, parent, at).AddComponent<UILabel>();
        label->SetPivot(pivot);
        label->SetOverflow(UILabelOverflow::ResizeFreely);
        label->SetFontSize(fontSize);
        label->SetColor(color);
        label->SetDepth(depth);
        label->SetText(text);
        return label;
    }

    // A panel with a title in its accent colour at its top-left.
    Transform& Card(const std::string& name, Transform& parent, Vector2 centre, CardSize size,
                    const std::string& title, Color accent) {
        const Vector2 extent{static_cast<float>(size.width), static_cast<float>(size.height)};
        UISprite* card = Sprite(name, parent, centre, extent, CardSprite(size), 0);
        Label("Title", card->transform(), {-extent.x * 0.5f + 26, extent.y * 0.5f - 34}, title, 30, accent,
              1);
        return card->transform();
    }

    World& world;
};

UIButton* MakeButton(GalleryBuilder& b, const std::string& name, Transform& parent, Vector2 at, Vector2 size,
                     const std::string& sprite, const std::string& caption, float fontSize) {
    UISprite* art = b.Sprite(name, parent, at, size, sprite, 3);
    art->gameObject().AddComponent<UIBoxCollider>();
    b.Label("Caption", art->transform(), {0, 0}, caption, fontSize, INK, 4, UIPivot::Center);
    auto* button = art->gameObject().AddComponent<UIButton>();
    button->hover = Hex(0xF0F8FF);
    button->pressed = Hex(0xA9BCD8);
    button->duration = 0.12f;
    return button;
}

// --- the sections ----------------------------------------------------------------

void BuildHeader(GalleryBuilder& b, Transform& root) {
    UILabel* title =
        b.Label("Heading", root, {0, 888}, "Quelvar UI Gallery", 64, Hex(0xF5F7FF), 1, UIPivot::Center);
    title->SetEffect(UILabelEffect::Outline);
    title->SetEffectColor(Hex(0x1F5FA8));
    title->SetEffectDistance({3, 3});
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
    for (std::size_t i = 0; i < icons.size(); ++i)
        b.Sprite(icons[i], card, {-200.0f + 80 * static_cast<float>(i), 40}, {72, 72}, icons[i], 2);
    b.Sprite("MeterTrack", card, {0, -50}, {440, 36}, "Track", 2);
    UITexture* meter = b.Widget<UITexture>("Meter", card, {0, -50}, {440, 36}, 3);
    meter->SetTextureName(METER_TEXTURE);
    meter->SetFillAmount(0.7f);
    b.Label("MeterCaption", card, {-220, -96}, "A texture filled to 70%", 24, MUTED, 2);
}

void BuildButtonsCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("ButtonsCard", root, {-265, 350}, CARD_MEDIUM, "Buttons", SKY);
    UIButton* tap = MakeButton(b, "TapButton", card, {-100, 10}, {240, 88}, "Button", "Tap me", 34);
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
    UILabel* choice = b.Label("Choice", card, {-230, -75}, "Chosen: A", 30, TEXT, 2);
    const std::array<std::string, 3> letters{"A", "B", "C"};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        UIWidget* area = b.Widget<UIWidget>("Toggle" + letters[i], card,
                                            {-160.0f + 160 * static_cast<float>(i), 10}, {150, 80}, 2);
        area->gameObject().AddComponent<UIBoxCollider>();
        b.Sprite("Box", area->transform(), {-40, 0}, {56, 56}, "Box", 3);
        UISprite* check = b.Sprite("Check", area->transform(), {-40, 0}, {56, 56}, "Check", 4);
        b.Label("Caption", area->transform(), {0, 0}, letters[i], 34, TEXT, 3);
        auto* toggle = area->gameObject().AddComponent<UIToggle>();
        toggle->group = TOGGLE_GROUP;
        toggle->activeSprite = check;
        toggle->onChange.push_back([choice = Ref<UILabel>(choice), letter = letters[i]] {
            if (UIToggle::current->Value() && choice) choice->SetText("Chosen: " + letter);
        });
        if (i == 0) toggle->SetValue(true);
    }
}

void BuildProgressCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("ProgressCard", root, {-265, 110}, CARD_SHORT, "Progress & slider", CORAL);
    UILabel* percent = b.Label("ProgressValue", card, {230, 66}, "", 30, AMBER, 1, UIPivot::Right);

    UISprite* track = b.Sprite("Progress", card, {0, 10}, {440, 28}, "Track", 2);
    auto* bar = track->gameObject().AddComponent<UIProgressBar>();
    bar->foregroundWidget = b.Sprite("Fill", track->transform(), {0, 0}, {440, 28}, "BarFill", 3);

    UISprite* rail = b.Sprite("Slider", card, {0, -50}, {440, 16}, "SliderTrack", 2);
    auto* collider = rail->gameObject().AddComponent<UIBoxCollider>();
    collider->SetSize({480, 64});  // a thin rail, but a finger-sized target
    auto* slider = rail->gameObject().AddComponent<UISlider>();
    slider->foregroundWidget = b.Sprite("Fill", rail->transform(), {0, 0}, {440, 16}, "SliderFill", 3);
    UISprite* knob = b.Sprite("Knob", rail->transform(), {0, 0}, {52, 52}, "Knob", 4);
    slider->onChange.push_back(
        [bar = Ref<UIProgressBar>(bar), knob = Ref<UIWidget>(knob), percent = Ref<UILabel>(percent)] {
            const float value = UIProgressBar::current->Value();
            if (bar) bar->SetValue(value);
            if (knob) knob->transform().SetLocalPosition({(value - 0.5f) * 440, 0});
            if (percent) percent->SetText(std::to_string(static_cast<int>(std::lround(value * 100))) + "%");
        });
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
    input->onChange.push_back([echo = Ref<UILabel>(echo)] {
        const std::string& name = UIInput::current->Value();
        if (echo) echo->SetText("Hello, " + (name.empty() ? std::string("pilot") : name) + "!");
    });
}

// Twelve row objects stand in for a thousand rows: the recycling list moves
// the ones that scroll out to the other end and refills them.
void BuildListCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("ListCard", root, {-265, -290}, CARD_LIST, "1,000 recycled rows", SKY);
    GameObject& view = b.Object("ListView", card, {0, -25});
    auto* panel = view.AddComponent<UIPanel>();
    panel->SetDepth(1);
    panel->SetBaseClipRegion({0, 0, LIST_VIEW_SIZE, LIST_VIEW_SIZE});
    panel->SetClipping(UIClipping::HardClip);
    panel->SetClipSoftness({0, 0});
    auto* scroll = view.AddComponent<UIScrollView>();
    scroll->movement = UIScrollMovement::Vertical;
    scroll->dragEffect = UIDragEffect::MomentumAndSpring;

    constexpr float STRIPE_HEIGHT = LIST_ROW_PITCH - 4;
    GameObject& rows = b.Object("Rows", view.transform(), {0, LIST_VIEW_SIZE * 0.5f - STRIPE_HEIGHT * 0.5f});
    for (int i = 0; i < LIST_ROW_OBJECTS; ++i) {
        UILabel* row =
            b.Label("Item" + std::to_string(i), rows.transform(), {0, 0}, "", 28, TEXT, 2, UIPivot::Center);
        row->SetOverflow(UILabelOverflow::ClampContent);
        row->SetAlignment(UITextAlignment::Left);
        row->SetDimensions(420, 30);
        auto* collider = row->gameObject().AddComponent<UIBoxCollider>();
        collider->SetSize({450, LIST_ROW_PITCH});
        row->gameObject().AddComponent<UIDragScrollView>();
        b.Sprite("Stripe", row->transform(), {0, 0}, {450, STRIPE_HEIGHT}, "Stripe", 1);
    }
    auto* wrap = rows.AddComponent<UIWrapContent>();
    wrap->itemSize = LIST_ROW_PITCH;
    wrap->minIndex = 1 - LIST_ROWS;
    wrap->maxIndex = 0;
    wrap->onInitializeItem = [](GameObject& row, int, int realIndex) {
        const int index = -realIndex;
        if (auto* label = row.GetComponent<UILabel>()) {
            label->SetText("Row " + std::to_string(index));
            label->SetColor(index % 100 == 0 ? AMBER : TEXT);
        }
        if (Transform* stripe = row.transform().Find("Stripe")) {
            if (auto* sprite = stripe->gameObject().GetComponent<UISprite>())
                sprite->SetColor(index % 2 == 0 ? Hex(0x2B3874) : Hex(0x1F2858));
        }
    };
}

void BuildGridCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("GridCard", root, {265, -290}, CARD_LIST, "Grid", AMBER);
    UILabel* pick = b.Label("GridPick", card, {-230, -255}, "Tap a cell", 26, MUTED, 2);
    GameObject& gridObject = b.Object("IconGrid", card, {0, -5});
    auto* grid = gridObject.AddComponent<UIGrid>();
    grid->maxPerLine = 3;
    grid->cellWidth = 150;
    grid->cellHeight = 150;
    grid->pivot = UIPivot::Center;
    const std::array<const char*, 9> icons{"Ship", "Raider", "Orb",    "Star", "Heart",
                                           "Coin", "Gem",    "Shield", "Bolt"};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        UISprite* cell =
            b.Sprite("Cell" + std::to_string(i), gridObject.transform(), {0, 0}, {136, 136}, "Cell", 2);
        cell->gameObject().AddComponent<UIBoxCollider>();
        UIButton* button = cell->gameObject().AddComponent<UIButton>();
        button->pressed = Hex(0xA9BCD8);
        b.Sprite("Icon", cell->transform(), {0, 0}, {88, 88}, icons[i], 3);
        UIEventListener::Get(cell->gameObject())->onClick = [pick = Ref<UILabel>(pick),
                                                             name = std::string(icons[i])](GameObject&) {
            if (pick) pick->SetText("Picked: " + name);
        };
    }
}

void BuildLanguagesCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("LanguagesCard", root, {0, -755}, CARD_WIDE, "Hello in eight languages", LILAC);
    GameObject& gridObject = b.Object("Greetings", card, {0, -25});
    auto* grid = gridObject.AddComponent<UIGrid>();
    grid->maxPerLine = 2;
    grid->cellWidth = 510;
    grid->cellHeight = 64;
    grid->pivot = UIPivot::Center;
    struct Greeting {
        const char* language;
        const char* text;
    };
    const std::array<Greeting, 8> greetings{{{"English", "Hello! Welcome aboard."},
                                             {"Indonesian", "Halo! Selamat datang."},
                                             {"Portuguese", "Olá! Bem-vindo a bordo."},
                                             {"Spanish", "¡Hola! Bienvenido a bordo."},
                                             {"Thai", "สวัสดี! ยินดีต้อนรับ"},
                                             {"French", "Bonjour ! Bienvenue à bord."},
                                             {"Russian", "Привет! Добро пожаловать."},
                                             {"Vietnamese", "Xin chào! Chào mừng bạn."}}};
    for (const Greeting& g : greetings) {
        GameObject& cell = b.Object(g.language, gridObject.transform(), {0, 0});
        b.Label("Language", cell.transform(), {-230, 17}, g.language, 22, MUTED, 2);
        b.Label("Greeting", cell.transform(), {-230, -12}, g.text, 32, TEXT, 2);
    }
}

void BuildGallery(World& world) {
    GameObject* rootObject = world.CreateObject("UIRoot");
    auto* root = rootObject->AddComponent<UIRoot>();
    root->SetScaling(UIScaling::FixedWidth);
    root->SetManualWidth(MANUAL_WIDTH);
    rootObject->AddComponent<UICamera>();
    Transform& top = rootObject->transform();

    GalleryBuilder b(world);
    // Taller than any phone's screen, so no edge ever shows.
    UITexture* backdrop = b.Widget<UITexture>("Backdrop", top, {0, 0}, {1100, 2600}, -10);
    backdrop->SetTextureName(BACKDROP_TEXTURE);

    BuildHeader(b, top);
    BuildLabelsCard(b, top);
    BuildPicturesCard(b, top);
    BuildButtonsCard(b, top);
    BuildTogglesCard(b, top);
    BuildProgressCard(b, top);
    BuildInputCard(b, top);
    BuildListCard(b, top);
    BuildGridCard(b, top);
    BuildLanguagesCard(b, top);
}

}  // namespace

void RegisterUiGalleryScene(qv::World& world) {
    art::RegisterPictures();
    world.Scenes().Register(SCENE_NAME, UI_GALLERY_BUILD_INDEX, BuildGallery);
}

}  // namespace quelvar::content
