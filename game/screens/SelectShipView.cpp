/*
 * Builds the ship selection screen once and then follows the carousel. Setup triggers the build,
 * which scales the layout to the screen height, creates the cards and starts the row. From then on
 * each card the row reports reaches OnShowShip, which slides the old picture out, the new one in,
 * and finally types the description. These steps are chained through tween completions, so
 * shipConfig and currentIDShip are set at once while the picture lags behind.
 */
#include "game/screens/SelectShipView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "game/screens/MenuShellBridge.h"
#include "game/screens/ScreenSounds.h"
#include "game/shell/GameManager.h"
#include "game/shell/LocalizationManager.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/MainUI.h"

namespace quelvar {

namespace {
void SizeToPicture(qv::UIBasicSprite& widget, float scale) {
    // Back to the picture's own size first, since the scale would otherwise be applied on top of
    // the previous one. A 200 by 100 picture at 1.25 becomes 250 by 125.
    widget.MakePixelPerfect();
    widget.SetDimensions(widget.Width() * scale, widget.Height() * scale);
}

std::string LocalisedOr(const std::string& id, const std::string& fallback) {
    std::string text = LocalizationManager::instance()->GetString(id);
    // An empty text counts as missing, so the table's own wording is shown instead.
    return text.empty() ? fallback : text;
}
}  // namespace

std::string SelectShipView::ShipName(const PlayerShipConfigRecord& record) {
    return LocalisedOr("SHIP_NAME_" + std::to_string(record.id), record.name);
}

std::string SelectShipView::ShipDescription(const PlayerShipConfigRecord& record) {
    return LocalisedOr("SHIP_DESCRIPTION_" + std::to_string(record.id), record.description);
}

void SelectShipView::Setup(std::shared_ptr<ViewParams> viewParams) {
    View::Setup(std::move(viewParams));
    // The view can be set up many times, but a second build would add all the cards again.
    if (!built) BuildScreen();
}

void SelectShipView::OnEnable() {
    // Enabling may come before the first Setup, when there are no cards to refresh.
    if (built) Refresh();
}

void SelectShipView::Refresh() {
    View::Refresh();
    for (const qv::Ref<SelectShipViewItem>& card : lsScrollItem) {
        if (SelectShipViewItem* item = card.Get()) item->SetDisplay();
    }
}

void SelectShipView::BuildScreen() {
    built = true;
    if (MainUI* shell = MainUI::FindInstance()) shell->gameObject().SetActive(true);
    if (qv::Transform* light = lightting.Get()) {
        if (auto* sprite = light->gameObject().GetComponent<qv::UIBasicSprite>()) sprite->MakePixelPerfect();
    }
    if (shipInfo) shipInfo->SetText("");
    if (nameShip) nameShip->SetText("");
    // Parks the picture far below the centre until the first card is reported.
    if (ship) ship->transform().SetLocalPosition({0, -1000, 0});

    if (GameManager* manager = GameManager::FindInstance()) {
        screenHeight = manager->uIScreenHeight;
        screenWidth = manager->uIScreenWidth;
    }
    // Set before the row starts, because OnStart already reports the current card and that report
    // shows the first ship.
    if (coverFlowTable) coverFlowTable->callBackScrollEnd = [this](int seq) { OnShowShip(seq); };
    // The factor is 1/1024: sizes below are written for a screen 1024 high, so a height of 1280
    // gives a scale of 1.25.
    scaleRate = static_cast<float>(screenHeight) * 0.0009765625f;
    const float h = static_cast<float>(screenHeight);
    const float w = static_cast<float>(screenWidth);

    if (qv::UITexture* background = BG.Get()) {
        background->SetTextureName(std::string(TEXTURE_PATH) + "BG_SelectShip");
        const float bgHeight = scaleRate * 608;
        background->SetDimensions(scaleRate * 768, bgHeight);
        // Lines the picture's top edge up with the screen's when its pivot is the centre: at
        // height 1280 the picture is 760 high and sits at 640 - 380 = 260.
        background->transform().SetLocalPosition({0, static_cast<float>(screenHeight / 2 - static_cast<int>(bgHeight) / 2), 0});
    }
    // The row reads these sizes in OnStart for its grid, collider and snapping, so they have to be
    // set before it.
    if (CoverFlowTable* table = coverFlowTable.Get()) {
        table->cellHeight = scaleRate * 366;
        table->cellWidth = scaleRate * 300;
    }
    if (qv::UIPanel* panel = coverPanel.Get()) {
        panel->SetClipping(qv::UIClipping::SoftClip);
        // The clip spans the full width and one cell's height, and its soft edge of a quarter of
        // the width fades the cards at the left and right.
        panel->SetBaseClipRegion({0, 0, w, scaleRate * 366});
        panel->SetClipSoftness({w / 4, 0});
        // At height 1280 this is 640 - 1020 = -380, in the lower half of the screen.
        panel->transform().SetLocalPosition({0, h / 2 - scaleRate * 816, 0});
    }
    if (qv::UIPanel* panel = shipPanel.Get()) {
        panel->transform().SetLocalPosition({0, h / 2 - scaleRate * 283, 0});
        panel->SetClipping(qv::UIClipping::SoftClip);
        panel->SetBaseClipRegion({0, 0, w, h * 567 / 1024});
    }
    if (qv::UILabel* info = shipInfo.Get()) {
        info->SetWidth(scaleRate * 400);
        info->SetFontSize(scaleRate * 25);
        info->transform().SetLocalPosition({0, h * -225 / 1024, 0});
    }
    if (qv::UILabel* name = nameShip.Get()) {
        name->SetWidth(scaleRate * 400);
        name->SetFontSize(scaleRate * 30);
        // Integer arithmetic drops the fraction: 1280 * 150 / 1024 is 187, not 187.5. Screens of
        // 16:9 and taller then raise the name by a tenth, here to about 205.7.
        float u = static_cast<float>(screenHeight * 150 / 1024);
        GameManager* manager = GameManager::FindInstance();
        if (manager != nullptr && manager->Ratio() >= 1.7777778f) u *= 1.1f;
        name->transform().SetLocalPosition({0, u, 0});
    }

    CoverFlowTable* table = coverFlowTable.Get();
    if (table == nullptr) {
        qv::Log::Error("[SelectShipView] No carousel");
        return;
    }
    // Returns null when the template cannot be made or lacks its component, and the callers add
    // nothing to the list then.
    auto makeCard = [&]() -> SelectShipViewItem* {
        qv::GameObject* card = qv::Resources::Instantiate(CARD_TEMPLATE, &table->transform());
        if (card == nullptr) return nullptr;  // logged by the resources
        // Named by carousel index, so each card has a path of its own.
        card->SetName(std::string("SelecShipItem") + std::to_string(lsScrollItem.size()));
        card->transform().SetLocalPosition({0, 0, 0});
        card->transform().SetLocalScale({1, 1, 1});
        SelectShipViewItem* item = card->GetComponent<SelectShipViewItem>();
        if (item == nullptr) qv::Log::Error("[SelectShipView] The card template has no SelectShipViewItem");
        return item;
    };
    // The shop comes first and so takes carousel index 0, which OnShowShip treats as "no ship".
    if (SelectShipViewItem* shop = makeCard()) {
        shop->Init(ItemType::Shop, std::string(TEXTURE_PATH) + "Shop", scaleRate);
        shop->SetDisplay();
        lsScrollItem.emplace_back(shop);
    }
    if (ConfigManager::playerShipConfig) {
        // OnShowShip uses the carousel index as the record id, so the records must be listed with
        // ids 1, 2, 3 and so on for card and ship to match.
        for (const PlayerShipConfigRecord& record : ConfigManager::playerShipConfig->records) {
            SelectShipViewItem* card = makeCard();
            // The template is the same for each card, so a failure here would only repeat.
            if (card == nullptr) break;
            card->Init(record, std::string(TEXTURE_PATH) + "Ship_SelectShip_" + std::to_string(record.id), scaleRate);
            card->SetDisplay();
            lsScrollItem.emplace_back(card);
        }
    }
    // Comes last, as the row counts its children and measures its collider from them.
    table->OnStart();
}

void SelectShipView::WalkedIn() {
    screen_sounds::PlaySwitchView();
    View::WalkedIn();
    MenuShellBridge::WalkInForShipSelection();
}

bool SelectShipView::PreWalkOut() {
    MenuShellBridge::CloseFeature();
    return View::PreWalkOut();
}

void SelectShipView::OnShowShip(int id) {
    screen_sounds::PlaySwitchView();
    // The row reports on every release, even when it settles on the same card, and restarting the
    // slides then would make the ship leave and return.
    if (id == currentIDShip) return;
    shipConfig = ConfigManager::playerShipConfig && id != 0 ? ConfigManager::playerShipConfig->GetRecord(id) : nullptr;
    qv::UILabel* info = shipInfo.Get();
    qv::UITexture* picture = ship.Get();
    if (info != nullptr) {
        // Stops a description still being typed, which would otherwise write over the cleared
        // label.
        qv::Tween::Cancel(&info->gameObject());
        info->SetText("");
    }
    if (picture != nullptr) {
        // Ends a slide still under way, so that two moves do not pull the picture at once.
        qv::Tween::Cancel(&picture->gameObject());
        picture->SetFillAmount(1);
        // Index 0 has no ship to send away, so the new picture comes in directly.
        if (currentIDShip != 0) {
            const float p = scaleRate * -283.5f;
            qv::Ref<SelectShipView> self = this;
            // Here p is minus half the ship panel's clip height. At scale 1.25 it is -354.375, so
            // a picture 400 high travels up to 1108.75, well past the clip's top edge at 354.375.
            qv::Tween::LocalMove(picture->transform(), {0, picture->Height() - 2 * p, 0}, 0.7f)
                .SetEase(qv::Ease::InCubic)
                .OnComplete([self, id, p] {
                    SelectShipView* view = self.Get();
                    // The view may be gone by the time the slide ends, so it is held through a Ref
                    // and checked.
                    if (view == nullptr) return;
                    // The texture is changed only now, while the picture is out of sight.
                    view->LoadShipTexture(view->scaleRate, id);
                    view->SlideShipIn(p);
                });
        } else {
            LoadShipTexture(scaleRate, id);
            SlideShipIn(static_cast<float>(screenHeight) * -283.5f / 1024.0f);
        }
    }
    // Set after the branch above, which still needs the previous index.
    currentIDShip = id;
    if (qv::UILabel* name = nameShip.Get()) name->SetText(shipConfig != nullptr ? ShipName(*shipConfig) : "Shop");
}

void SelectShipView::SlideShipIn(float p) {
    qv::UITexture* picture = ship.Get();
    if (picture == nullptr) return;
    // Starts a full picture height below the clip's lower edge: p = -354.375 and a height of 400
    // give -754.375. The height must already be the new picture's, so LoadShipTexture has to run
    // first.
    picture->transform().SetLocalPosition({0, p - picture->Height(), 0});
    qv::Ref<SelectShipView> self = this;
    qv::Tween::LocalMove(picture->transform(), {0, 0, 0}, 1.0f).SetEase(qv::Ease::OutCubic).OnComplete([self] {
        // The description waits for the picture to arrive and uses the shipConfig current at that
        // moment.
        if (SelectShipView* view = self.Get()) view->WriteShipInfo();
    });
}

void SelectShipView::LoadShipTexture(float scale, int id) {
    auto cached = dicTextureShip.find(id);
    if (cached == dicTextureShip.end()) {
        const std::string path = std::string(TEXTURE_PATH) + std::to_string(id);
        const bool present = qv::Textures::Find(path) != nullptr;
        if (!present) qv::Log::Message("[SelectShipView] No picture " + path);
        // A missing picture is stored as an empty name, so the search and its log message happen
        // once per id.
        cached = dicTextureShip.emplace(id, present ? path : std::string()).first;
    }
    qv::UITexture* picture = ship.Get();
    if (picture == nullptr) return;
    picture->SetTextureName(cached->second);
    if (cached->second.empty()) {
        // With no picture the widget shrinks to nothing, and the slides still run and lead on to
        // the description.
        picture->SetDimensions(0, 0);
        return;
    }
    SizeToPicture(*picture, scale);
}

void SelectShipView::WriteShipInfo() {
    qv::UILabel* info = shipInfo.Get();
    if (info == nullptr) return;
    info->SetText("");
    qv::Tween::Cancel(&info->gameObject());
    if (shipConfig == nullptr) return;
    const std::string description = ShipDescription(*shipConfig);
    // Counted in code points, not bytes, so that accented or non-Latin letters take the same
    // typing time as others.
    const float length = static_cast<float>(qv::CountCodePoints(description));
    qv::Ref<qv::UILabel> label = info;
    // The tween's value is the number of characters shown, rounded to the nearest: 2.4 shows two
    // and 2.5 shows three. The text is captured by copy because the local one ends with this call,
    // and the label through a Ref because it may disappear while typing.
    qv::Tween::Value(&info->gameObject(), 0, length, length * TYPE_SECONDS_PER_CHARACTER, [label, description](float value) {
        if (qv::UILabel* l = label.Get()) {
            l->SetText(std::string(qv::utf8::Prefix(description, static_cast<std::size_t>(std::lround(value)))));
        }
    }).SetEase(qv::Ease::Linear);
}

}  // namespace quelvar
