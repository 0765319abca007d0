#pragma once
// application/x-www-form-urlencoded bodies and query strings: "+" is a space, "%XY"
// one byte. A malformed escape makes the whole form invalid (the request gets 400),
// rather than guessing what the sender meant.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qserver {

class Form {
public:
    static std::optional<Form> Parse(std::string_view encoded);

    // The first value of `name`, if the field is present (it may be empty).
    const std::string* Find(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields; }

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

// Decodes one escaped component; nullopt for a bad "%" escape.
std::optional<std::string> FormDecode(std::string_view text);

}  // namespace qserver
