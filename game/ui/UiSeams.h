#pragma once
// Hook points through which the view and dialog framework reaches parts of
// the game built on top of it (the menu shell, the game manager's screen
// metrics) and facilities the engine does not offer yet (releasing texture
// memory). The
// owning layer sets a hook when it starts; an unset hook is skipped, so the
// framework runs on its own in tests and before those layers exist.
#include <functional>
#include <string>
#include <vector>

namespace qv {
class Transform;
}

namespace quelvar {

struct UiSeams {
    // The menu shell's top-bar entrance (MainUI::AnimationWalkInInRanking).
    static inline std::function<void()> animationWalkInInRanking;
    // Gives the menu shell's back button a normal sprite and enables or
    // disables it ("Button_Back", true when a screen hands it back).
    static inline std::function<void(const std::string& normalSprite, bool enabled)> setBackButton;
    // The game manager's width ratio (widthRateFull) that screens and
    // dialogs scale their content by.
    static inline std::function<float()> widthRateFull;
    // Releases the memory of one texture, named by its resource path; the
    // texture must come back on its own the next time it is drawn or loaded.
    static inline std::function<void(const std::string& texturePath)> releaseTexture;
    // Releases every asset nothing refers to any more.
    static inline std::function<void()> releaseUnusedAssets;
    // True while a menu scene change must wait one more frame for pictures
    // and sounds still being made in the background (the shell's loading
    // picture shows the share done meanwhile).
    static inline std::function<bool()> holdForBackgroundWork;

    // Unsets every hook (tests, shutdown).
    static void Reset();

    // Releases every non-empty entry of a screen's or dialog's texture list
    // (an empty entry is a slot the template left unset).
    static void ReleaseTextures(const std::vector<std::string>& texturePaths);
    static void ReleaseUnusedAssets();
    // Scales a transform to (1, 1, 1) times the width ratio; without the
    // ratio hook the scale is left as it is.
    static void ScaleByWidthRate(qv::Transform& target);
};

}  // namespace quelvar
