#pragma once
// What the gallery's pictures and its sections both need: the names the
// pictures are registered under, the palette, and the card sizes (each size
// has its own picture in the atlas, so the two sides must agree on them).
#include <array>
#include <string>

#include "content/procedural/Rgba.h"
#include "engine/core/Math.h"

namespace quelvar::content::gallery {

inline constexpr const char* ATLAS_NAME = "UiGallery";
inline constexpr const char* BACKDROP_TEXTURE = "UiGalleryBackdrop";
inline constexpr const char* METER_TEXTURE = "UiGalleryMeter";

inline constexpr qv::Color TEXT = qv::procedural::Hex(0xE8ECFF);
inline constexpr qv::Color MUTED = qv::procedural::Hex(0x8EA4C8);
inline constexpr qv::Color SKY = qv::procedural::Hex(0x4CC9F0);
inline constexpr qv::Color AMBER = qv::procedural::Hex(0xFFD166);
inline constexpr qv::Color CORAL = qv::procedural::Hex(0xFF6B6B);
inline constexpr qv::Color MINT = qv::procedural::Hex(0x06D6A0);
inline constexpr qv::Color LILAC = qv::procedural::Hex(0xB392F0);
inline constexpr qv::Color INK = qv::procedural::Hex(0x0B1030);

// Cards are the large panels each group of widgets sits on.
struct CardSize {
    int width;
    int height;
};
inline constexpr CardSize CARD_TALL{510, 300};
inline constexpr CardSize CARD_MEDIUM{510, 240};
inline constexpr CardSize CARD_SHORT{510, 200};
inline constexpr CardSize CARD_LIST{510, 560};
inline constexpr CardSize CARD_WIDE{1050, 330};
inline constexpr std::array<CardSize, 5> CARD_SIZES{CARD_TALL, CARD_MEDIUM, CARD_SHORT, CARD_LIST, CARD_WIDE};

// The atlas sprite of a card of this size.
inline std::string CardSprite(CardSize size) {
    return "Card" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace quelvar::content::gallery
