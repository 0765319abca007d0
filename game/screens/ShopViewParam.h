#pragma once
// Which page the shop opens on; without parameters it opens on crystals.
#include <cstdint>

#include "game/ui/ViewParams.h"

namespace quelvar {

enum class ShopType : int32_t { Crystal = 1, Free = 2 };

class ShopViewParam : public ViewParams {
public:
    explicit ShopViewParam(ShopType type_ = ShopType::Crystal) : type(type_) {}
    ShopType type;
};

}  // namespace quelvar
