/*
 * Keeps request parameters as a list of key and value pairs and turns a value into its wire text.
 * Lookups scan the list, which preserves insertion order and holds each key once.
 */
#include "game/net/HttpParams.h"

namespace quelvar {

HttpParams& HttpParams::Add(std::string key, HttpParamValue value) {
    for (Entry& entry : entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    }
    entries.emplace_back(std::move(key), std::move(value));
    return *this;
}

// The pointer goes into the entry list, so a later Add may invalidate it. Null means the key was
// not added; an absent value still gives a pointer.
const HttpParamValue* HttpParams::Find(const std::string& key) const {
    for (const Entry& entry : entries) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

std::string HttpParams::TextForm(const HttpParamValue& value) {
    struct Visitor {
        std::string operator()(const AbsentValue&) const { return {}; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        // A byte is written as a number: 65 gives "65", not "A".
        std::string operator()(uint8_t v) const { return std::to_string(static_cast<unsigned>(v)); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const qv::ObscuredInt& v) const { return std::to_string(static_cast<int32_t>(v)); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace quelvar
