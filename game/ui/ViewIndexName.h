#pragma once
// The enumeration name of a view index ("ShopView"); it is also the name of
// the view's template in the "ViewManager" pool. A number that names no view
// comes back as its digits ("7").
#include <string>

#include "game/ui/ViewIndex.h"

namespace quelvar {

std::string ViewIndexName(ViewIndex index);

}  // namespace quelvar
