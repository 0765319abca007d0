#pragma once
// One registered asset of any type. The render and audio layers define their
// own asset types; the registry keeps each under its real type so a lookup
// with the wrong type finds nothing rather than a misread object.
#include <memory>
#include <utility>

namespace qv::detail {

class AssetSlot {
public:
    virtual ~AssetSlot() = default;
};

template <typename T>
class TypedAssetSlot final : public AssetSlot {
public:
    explicit TypedAssetSlot(std::shared_ptr<T> value) : asset(std::move(value)) {}
    const std::shared_ptr<T>& Asset() const { return asset; }

private:
    std::shared_ptr<T> asset;
};

}  // namespace qv::detail
