#pragma once
// Draws a polyline of two or more points with a width and colour blended from
// its start to its end, filled with a material whose texture can be tiled and
// scrolled (beams move material.textureOffset each frame).
#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/StripMesh.h"

namespace qv {

enum class LineTextureMode : std::uint8_t {
    Stretch,  // the texture spans the whole line once (before tiling)
    Tile,     // the texture repeats once per world unit of length (before tiling)
};

class LineRenderer final : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    void SetPositions(std::span<const Vector3> values);

    // With world space off, positions are local to the object's transform.
    bool UseWorldSpace() const { return useWorldSpace; }
    void SetUseWorldSpace(bool value) { useWorldSpace = value; }
    float StartWidth() const { return startWidth; }
    void SetStartWidth(float value) { startWidth = value; }
    float EndWidth() const { return endWidth; }
    void SetEndWidth(float value) { endWidth = value; }
    float WidthMultiplier() const { return widthMultiplier; }
    void SetWidthMultiplier(float value) { widthMultiplier = value; }
    Color StartColor() const { return startColor; }
    void SetStartColor(Color value) { startColor = value; }
    Color EndColor() const { return endColor; }
    void SetEndColor(Color value) { endColor = value; }
    LineTextureMode TextureMode() const { return textureMode; }
    void SetTextureMode(LineTextureMode value) { textureMode = value; }
    Material& GetMaterial() { return material; }
    const Material& GetMaterial() const { return material; }
    void SetMaterial(const Material& value) { material = value; }

    void SubmitDraws(DrawList& list) override;

private:
    std::vector<Vector3> positions{Vector3{}, Vector3{}};
    std::vector<StripPoint> scratch;
    bool useWorldSpace = true;
    float startWidth = 1, endWidth = 1, widthMultiplier = 1;
    Color startColor = Color::White(), endColor = Color::White();
    LineTextureMode textureMode = LineTextureMode::Stretch;
    Material material;
};

}  // namespace qv
