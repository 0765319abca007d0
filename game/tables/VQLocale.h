#pragma once
// The interface languages, in the column order of the localisation table.
namespace quelvar {

enum class VQLocale { US = 0, ID = 1, BR = 2, ES = 3, TH = 4, FR = 5, RU = 6, VN = 7 };

}  // namespace quelvar
