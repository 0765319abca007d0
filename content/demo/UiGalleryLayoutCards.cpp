// The gallery's cards whose many children a container places: the recycling
// list, the icon grid and the grid of greetings.
#include <array>
#include <string>

#include "content/demo/UiGallerySections.h"
#include "content/demo/UiGalleryStyle.h"
#include "content/procedural/Rgba.h"
#include "engine/ui/UI.h"

namespace quelvar::content::gallery {
namespace {

using namespace qv;
using procedural::Hex;

// Rows are numbered 0 to 999.
constexpr int LIST_ROWS = 1000;
// Twelve rows of 56 cover 672 units against a view of 470, which shows parts of ten rows at most.
// A taller view or a smaller pitch needs this count raised too.
constexpr int LIST_ROW_OBJECTS = 12;  // enough to cover the view plus a row at each end
constexpr float LIST_ROW_PITCH = 56;
constexpr float LIST_VIEW_SIZE = 470;

}  // namespace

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

    // The stripe is 4 units shorter than the pitch, which leaves a thin gap between neighbouring
    // rows.
    constexpr float STRIPE_HEIGHT = LIST_ROW_PITCH - 4;
    // Puts the first row's centre at 235 - 26 = 209, so the top of its stripe meets the top edge
    // of the clip region at 235.
    GameObject& rows = b.Object("Rows", view.transform(), {0, LIST_VIEW_SIZE * 0.5f - STRIPE_HEIGHT * 0.5f});
    for (int i = 0; i < LIST_ROW_OBJECTS; ++i) {
        // The text stays empty here because onInitializeItem writes it, along with the colours,
        // for whichever row the object stands for.
        UILabel* row =
            b.Label("Item" + std::to_string(i), rows.transform(), {0, 0}, "", 28, TEXT, 2, UIPivot::Center);
        // Label() sets ResizeFreely; a fixed box is needed here so that every row keeps its 420 by
        // 30 size whatever its text, and the left-aligned texts start at the same x although the
        // pivot is the centre.
        row->SetOverflow(UILabelOverflow::ClampContent);
        row->SetAlignment(UITextAlignment::Left);
        row->SetDimensions(420, 30);
        auto* collider = row->gameObject().AddComponent<UIBoxCollider>();
        // As tall as the full pitch, not the stripe, so a drag that starts in the gap between two
        // stripes still lands on a row.
        collider->SetSize({450, LIST_ROW_PITCH});
        row->gameObject().AddComponent<UIDragScrollView>();
        b.Sprite("Stripe", row->transform(), {0, 0}, {450, STRIPE_HEIGHT}, "Stripe", 1);
    }
    auto* wrap = rows.AddComponent<UIWrapContent>();
    wrap->itemSize = LIST_ROW_PITCH;
    // Indices run downward from 0 to -999, because rows further down the list have lower y. The
    // callback negates them to get the row number.
    wrap->minIndex = 1 - LIST_ROWS;
    wrap->maxIndex = 0;
    // Runs again whenever an object is given another row, so it must set everything that depends
    // on the row: text, text colour and stripe colour. Anything left out would keep the look of
    // the row shown before. For realIndex -200 it writes "Row 200" in amber on the lighter stripe.
    wrap->onInitializeItem = [](GameObject& row, int, int realIndex) {
        const int index = -realIndex;
        if (auto* label = row.GetComponent<UILabel>()) {
            label->SetText("Row " + std::to_string(index));
            label->SetColor(index % 100 == 0 ? AMBER : TEXT);
        }
        if (Transform* stripe = row.transform().Find("Stripe")) {
            // The shade follows the row number and not the object, so the stripes keep alternating
            // as objects are reused.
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
    // Nine icons at three per line make a 3 by 3 block of 450 units, centred on the grid object.
    // Cells of 136 on a pitch of 150 leave gaps of 14.
    grid->maxPerLine = 3;
    grid->cellWidth = 150;
    grid->cellHeight = 150;
    grid->pivot = UIPivot::Center;
    const std::array<const char*, 9> icons{"Ship", "Raider", "Orb",    "Star", "Heart",
                                           "Coin", "Gem",    "Shield", "Bolt"};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // The position is left at zero because the grid places the cells.
        UISprite* cell =
            b.Sprite("Cell" + std::to_string(i), gridObject.transform(), {0, 0}, {136, 136}, "Cell", 2);
        cell->gameObject().AddComponent<UIBoxCollider>();
        UIButton* button = cell->gameObject().AddComponent<UIButton>();
        button->pressed = Hex(0xA9BCD8);
        b.Sprite("Icon", cell->transform(), {0, 0}, {88, 88}, icons[i], 3);
        // The closure owns a copy of the icon's name and holds the label through a Ref, which is
        // tested at each click, so a click after the label is gone does nothing.
        UIEventListener::Get(cell->gameObject())->onClick = [pick = Ref<UILabel>(pick),
                                                             name = std::string(icons[i])](GameObject&) {
            if (pick) pick->SetText("Picked: " + name);
        };
    }
}

void BuildLanguagesCard(GalleryBuilder& b, Transform& root) {
    Transform& card = b.Card("LanguagesCard", root, {0, -755}, CARD_WIDE, "Hello in eight languages", LILAC);
    GameObject& gridObject = b.Object("Greetings", card, {0, -25});
    // Two columns of 510 fill 1020 of the card's 1050 units, and eight greetings make four lines
    // of 64, or 256 of its 330.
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
        // Each cell is a bare object that the grid moves as one; its two labels keep their offsets
        // inside it. The language is both the object's name and the small caption, so renaming one
        // changes the other.
        GameObject& cell = b.Object(g.language, gridObject.transform(), {0, 0});
        b.Label("Language", cell.transform(), {-230, 17}, g.language, 22, MUTED, 2);
        b.Label("Greeting", cell.transform(), {-230, -12}, g.text, 32, TEXT, 2);
    }
}

}  // namespace quelvar::content::gallery
