#pragma once
// Draws a frame's list with an SDL renderer (a window's or a software one on
// a surface). Consecutive items with the same texture, clip and blend mode go
// out as one SDL_RenderGeometry call; text runs are drawn from cached
// textures. Draw calls are counted per frame. The backend does not present:
// the caller does, after Draw.
#include <SDL.h>

#include <vector>

#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/SdlFonts.h"
#include "engine/platform/sdl/SdlTextCache.h"
#include "engine/platform/sdl/SdlTextLayout.h"
#include "engine/platform/sdl/SdlTextureCache.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/TextMeasure.h"

namespace qv {

struct SdlFrameStats {
    int drawCalls = 0;      // geometry calls plus text texture copies
    int geometryCalls = 0;  // SDL_RenderGeometry batches
    int textDraws = 0;      // text runs drawn
    int items = 0;          // draw list items drawn
};

class SdlRenderBackend final : public IRenderBackend {
public:
    // The renderer is borrowed and must outlive the backend. While it lives,
    // the backend's fonts measure text for layout (TextMeasure); backends
    // living at once must go in the reverse order they came.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Clears to the list's background and draws it. With a game area set,
    // the output outside it is cleared to black bars and the list is drawn
    // scaled into the area.
    void Draw(const DrawList& list) override;
    void SetGameArea(const GameArea& value) { area = value; }
    const GameArea& Area() const { return area; }

    const SdlFrameStats& LastFrame() const { return stats; }
    const SdlTextCache& TextCache() const { return textCache; }
    const SdlTextureCache& TextureCache() const { return textures; }
    SDL_Renderer* Renderer() const { return renderer; }

private:
    struct Batch {
        TextureId id = 0;
        SDL_Texture* texture = nullptr;
        int clip = -1;
        BlendMode blend = BlendMode::Alpha;
    };
    void AppendGeometry(const DrawList& list, const DrawItem& item);
    void Flush(const DrawList& list);
    bool ApplyClip(const DrawList& list, int clip);
    void DrawText(const DrawList& list, const DrawItem& item);
    SDL_FPoint ToOutput(const DrawList& list, const DrawItem& item, Vector2 p) const;

    SDL_Renderer* renderer;
    SdlTextureCache textures;
    SdlFonts fonts;
    SdlTextLayout layout;
    SdlTextCache textCache;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Batch batch;
    int appliedClip = -2;                    // none applied yet this frame
    TextMeasure::Measurer previousMeasurer;  // put back when this backend goes
    bool measuring = false;
    GameArea area;  // empty: the whole output
    float scaleX = 1, scaleY = 1;
    int outputHeight = 0;
    SdlFrameStats stats;
    bool geometryErrorReported = false;
};

}  // namespace qv
