/*
 * Moves a focus between the buttons under a UIRoot and presses the focused one by queueing
 * touches, so a submit takes the same path as a finger. Update gathers the buttons that can be
 * pressed now, steps the focus and queues the press; the release follows in the next Update.
 * LateUpdate then measures the focused button again and lays four bars around it, or drops the
 * focus if the button can no longer be measured. Awake must have run first, because it finds the
 * root and builds the bars.
 */
#include "engine/ui/UIFocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameControls.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIHitTest.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

namespace qv {
namespace {
constexpr const char* FRAME_TEXTURE = "ui/focus-frame-white";

// Created once under a shared name. Plain white lets the bar's colour show as it is.
void EnsureFrameTexture() {
    if (Textures::IdOf(FRAME_TEXTURE) != 0) return;
    Image white(2, 2);
    for (auto& byte : white.rgba) byte = 255;
    Textures::Create(FRAME_TEXTURE, std::move(white));
}

Vector2 Centre(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}
}  // namespace

void UIFocusNavigator::Awake() {
    root = UIRoot::Find(gameObject());
    EnsureFrameTexture();
    GameObject* frameObject = world().CreateObject("FocusFrame");
    frameObject->transform().SetParent(&transform(), false);
    frameObject->AddComponent<UIPanel>()->SetDepth(FRAME_PANEL_DEPTH);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        GameObject* bar = world().CreateObject("Bar");
        bar->transform().SetParent(&frameObject->transform(), false);
        UITexture* texture = bar->AddComponent<UITexture>();
        texture->SetTextureName(FRAME_TEXTURE);
        texture->SetPivot(UIPivot::Center);
        texture->SetColor(frameColor);
        bars[i] = texture;
    }
    frame = frameObject;
    frameObject->SetActive(false);
}

bool UIFocusNavigator::ScreenRect(const GameObject& object, Rect& out) const {
    const UIRoot* r = root.Get();
    const UIBoxCollider* collider = object.GetComponent<UIBoxCollider>();
    if (r == nullptr || collider == nullptr || !collider->IsActiveAndEnabled()) return false;
    const Rect local = collider->LocalRect();
    // The limits start inside out, so the first corner sets all of them. Taking all four corners
    // gives the enclosing box even when the object is turned.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Vector2 corner : {Vector2{local.x, local.y}, Vector2{local.XMax(), local.YMax()},
                           Vector2{local.x, local.YMax()}, Vector2{local.XMax(), local.y}}) {
        const Vector2 s = r->WorldToScreen(object.transform().TransformPoint(Vector3(corner)));
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    out = Rect{x0, y0, x1 - x0, y1 - y0};
    return out.width > 0 && out.height > 0;
}

std::vector<UIFocusNavigator::Candidate> UIFocusNavigator::Gather() const {
    std::vector<Candidate> out;
    const UIRoot* r = root.Get();
    if (r == nullptr) return out;
    for (UIButton* button : r->gameObject().GetComponentsInChildren<UIButton>()) {
        GameObject& object = button->gameObject();
        Rect screen;
        if (!button->IsEnabled() || !object.ActiveInHierarchy() || !ScreenRect(object, screen)) continue;
        // Only what a finger at its centre would press: not covered, not clipped away.
        if (uihit::Raycast(*r, Centre(screen)) != &object) continue;
        out.push_back({&object, screen});
    }
    return out;
}

std::vector<GameObject*> UIFocusNavigator::Focusable() const {
    std::vector<GameObject*> out;
    for (const Candidate& c : Gather()) out.push_back(c.object);
    return out;
}

// The first candidate with a UIDefaultFocus wins outright; otherwise the largest on screen does,
// and the earlier one on equal areas. Null when nothing can be pressed.
GameObject* UIFocusNavigator::DefaultButton() const {
    const std::vector<Candidate> candidates = Gather();
    GameObject* best = nullptr;
    float bestArea = -1;
    for (const Candidate& c : candidates) {
        if (c.object->GetComponent<UIDefaultFocus>() != nullptr) return c.object;
        const float area = c.screen.width * c.screen.height;
        if (area > bestArea) best = c.object, bestArea = area;
    }
    return best;
}

void UIFocusNavigator::Step(Vector2 direction, const std::vector<Candidate>& candidates) {
    const auto current = std::find_if(candidates.begin(), candidates.end(),
                                      [&](const Candidate& c) { return c.object == focused.Get(); });
    // With no focus, or one that can no longer be pressed, a step only picks the default button;
    // the direction counts from the next step.
    if (current == candidates.end()) {
        focused = DefaultButton();
        return;
    }
    const Vector2 from = Centre(current->screen);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : candidates) {
        if (c.object == current->object) continue;
        const Vector2 d = Centre(c.screen) - from;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1.0f) continue;  // not that way
        // The distance off to the side counts double in the score. Stepping by (1, 0), a button at
        // offset (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 = 120, so the first
        // wins.
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Straight ahead wins over nearer but off to the side.
        const float score = along + 2.0f * across;
        if (score < bestScore) best = c.object, bestScore = score;
    }
    if (best != nullptr) focused = best;
}

void UIFocusNavigator::Update() {
    InputState& input = world().Input();
    if (fingerDown) {
        // Released at the point where it went down, one Update later, so the finger has not
        // travelled and the touch can count as a click.
        input.QueueTouchUp(FOCUS_FINGER, fingerAt);
        fingerDown = false;
    }
    const GameControls& controls = world().System<GameControls>();
    const Vector2 step = controls.NavigationStep();
    const bool submit = controls.Pressed(ControlButton::Submit);
    if (step == Vector2{} && !submit) return;
    // Gathered only when there is input, since it runs a hit test for each usable button.
    const std::vector<Candidate> candidates = Gather();
    if (!(step == Vector2{})) Step(step, candidates);
    if (!submit) return;
    GameObject* target = focused.Get();
    // Submit without a focus presses the default button but leaves the focus empty.
    if (target == nullptr) target = DefaultButton();
    for (const Candidate& c : candidates) {
        // A focused button that is covered or disabled is not among the candidates, so nothing is
        // pressed.
        if (c.object != target) continue;
        fingerAt = Centre(c.screen);
        input.QueueTouchDown(FOCUS_FINGER, fingerAt);
        fingerDown = true;
    }
}

void UIFocusNavigator::LateUpdate() {
    GameObject* target = focused.Get();
    Rect screen;
    const bool visible = target != nullptr && target->ActiveInHierarchy() && ScreenRect(*target, screen);
    // Hidden, disabled or destroyed buttons lose the focus here, so it does not come back by
    // itself when they are shown again.
    if (!visible) focused = nullptr;
    ShowFrame(visible, screen);
}

void UIFocusNavigator::ShowFrame(bool visible, const Rect& screen) {
    GameObject* frameObject = frame.Get();
    const UIRoot* r = root.Get();
    if (frameObject == nullptr || r == nullptr) return;
    if (frameObject->ActiveSelf() != visible) frameObject->SetActive(visible);
    if (!visible) return;
    const Vector2 low = r->ScreenToLocal({screen.x, screen.y});
    const Vector2 high = r->ScreenToLocal({screen.XMax(), screen.YMax()});
    const float t = frameThickness;
    // The frame is sized in the root's units: for a button 100 by 40 and a thickness of 4, w is
    // 108 and h is 48. The bars overlap at the corners, so no gap is left there.
    const float w = high.x - low.x + 2 * t, h = high.y - low.y + 2 * t;
    const Vector2 c{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f};
    // Bottom, top, left, right, each just outside the button.
    const Vector2 at[4] = {{c.x, low.y - t * 0.5f}, {c.x, high.y + t * 0.5f}, {low.x - t * 0.5f, c.y},
                           {high.x + t * 0.5f, c.y}};
    const Vector2 size[4] = {{w, t}, {w, t}, {t, h}, {t, h}};
    for (int i = 0; i < 4; ++i) {
        UITexture* bar = bars[i].Get();
        if (bar == nullptr) continue;
        bar->transform().SetLocalPosition(Vector3(at[i]));
        bar->SetDimensions(size[i].x, size[i].y);
        bar->SetColor(frameColor);
    }
}

}  // namespace qv
