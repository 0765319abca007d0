#pragma once
// The running battle's figures, as the automation interface's "state" reports
// them under "battle" (null outside a battle).
#include <nlohmann/json.hpp>

namespace qv {
class World;
}

namespace quelvar::content {

nlohmann::json DescribeBattle(qv::World& world);

}  // namespace quelvar::content
