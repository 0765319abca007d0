#pragma once
// Query strings: "?uuid=42&name=red+fox". Keys go as they are; values are
// form-escaped (space as "+", other reserved and non-ASCII bytes as %XX).
#include <optional>
#include <string>

#include "game/net/HttpParams.h"

namespace quelvar {

class URLBuilder {
public:
    // "" for absent or empty parameters, even with the question mark asked for.
    static std::string BuildQuery(const std::optional<HttpParams>& params, bool withQuestionMark);
    static std::string BuildURL(const std::string& baseUrl, const std::optional<HttpParams>& params);
};

}  // namespace quelvar
