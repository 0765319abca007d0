#pragma once
// The blank screen (index 0): a view with no behaviour of its own, switched to
// when a screen is to be cleared away without another taking its place.
#include "game/ui/View.h"

namespace quelvar {

class EmptyView : public View {};

}  // namespace quelvar
