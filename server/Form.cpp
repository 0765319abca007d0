/*
 * Splits a form-encoded string into decoded name and value pairs, kept in order of arrival. One
 * malformed escape rejects the whole form.
 */
#include "server/Form.h"

namespace qserver {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<std::string> FormDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            // An escape cut short, such as "%4" at the end, counts as malformed like a non-hex
            // digit. A valid "%2F" gives 2 * 16 + 15 = 47, a slash.
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<Form> Form::Parse(std::string_view encoded) {
    Form form;
    while (!encoded.empty()) {
        std::size_t end = encoded.find('&');
        std::string_view pair = encoded.substr(0, end);
        encoded = end == std::string_view::npos ? std::string_view{} : encoded.substr(end + 1);
        if (pair.empty()) continue;
        std::size_t eq = pair.find('=');
        // Splitting comes before decoding, so an escaped "&" or "=" stays part of the text. Only
        // the first "=" separates: "a=b=c" gives the value "b=c", and "a" alone an empty one.
        auto name = FormDecode(pair.substr(0, eq));
        auto value = FormDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        form.fields.emplace_back(std::move(*name), std::move(*value));
    }
    return form;
}

// For a repeated name the first value wins. The pointer refers into this form and must not outlive
// it.
const std::string* Form::Find(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return &value;
    }
    return nullptr;
}

}  // namespace qserver
