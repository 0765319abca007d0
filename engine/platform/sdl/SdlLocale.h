#pragma once
// The desktop's preferred languages as SDL reports them (its own reading of
// the environment and, where the platform has one, the system setting).
#include "engine/core/Device.h"

namespace qv {

// The first preferred language that is one of ours; Unknown when none is.
SystemLanguage SdlPreferredLanguage();

}  // namespace qv
