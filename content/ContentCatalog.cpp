#include "content/ContentCatalog.h"

#include "engine/core/Log.h"

namespace quelvar::content {

void RegisterAssets() {}

std::string RegisterScenes(qv::World&, const std::string& demo) {
    qv::Log::Error("[Content] Nothing to run for \"" + demo + "\" yet");
    return {};
}

}  // namespace quelvar::content

namespace quelvar::content {
nlohmann::json DescribeState(qv::World&) { return nlohmann::json::object(); }
}  // namespace quelvar::content
