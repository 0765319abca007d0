/*
 * Joins request parameters into a query string, which URLRequest appends to a GET address.
 */
#include "game/net/URLBuilder.h"

#include "engine/net/Http.h"

namespace quelvar {

std::string URLBuilder::BuildQuery(const std::optional<HttpParams>& params, bool withQuestionMark) {
    if (!params || params->Empty()) return {};
    std::string query = withQuestionMark ? "?" : "";
    // The text may already hold "?", so its emptiness cannot tell whether a separator is due.
    bool first = true;
    for (const auto& [key, value] : params->Entries()) {
        if (!first) query += '&';
        first = false;
        query += key;
        query += '=';
        // An absent value keeps its key and the equals sign, as in "a=&b=2".
        if (!HttpParams::IsAbsent(value)) query += qv::Http::FormEscape(HttpParams::TextForm(value));
    }
    return query;
}

std::string URLBuilder::BuildURL(const std::string& baseUrl, const std::optional<HttpParams>& params) {
    return baseUrl + BuildQuery(params, true);
}

}  // namespace quelvar
