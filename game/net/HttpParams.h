#pragma once
// The named parameters of one request, in insertion order. A value is an
// integer (32-bit, 64-bit or byte), a text, a tamper-resistant integer, or
// absent; its text form is what goes on the wire, in a query or a form body.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/prefs/Obscured.h"

namespace quelvar {

struct AbsentValue {};

using HttpParamValue = std::variant<AbsentValue, int32_t, int64_t, uint8_t, std::string, qv::ObscuredInt>;

class HttpParams {
public:
    using Entry = std::pair<std::string, HttpParamValue>;

    // A key added again keeps its place and takes the new value.
    HttpParams& Add(std::string key, HttpParamValue value);
    const std::vector<Entry>& Entries() const { return entries; }
    const HttpParamValue* Find(const std::string& key) const;
    bool Empty() const { return entries.empty(); }
    std::size_t Size() const { return entries.size(); }

    static bool IsAbsent(const HttpParamValue& value) { return std::holds_alternative<AbsentValue>(value); }
    // Plain decimal for the integers, the integer held for a tamper-resistant
    // one, texts as they are, an absent value as "".
    static std::string TextForm(const HttpParamValue& value);

private:
    std::vector<Entry> entries;
};

}  // namespace quelvar
