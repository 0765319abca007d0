/*
 * Reads a column as a number or as text whichever of the two it holds; NULL becomes 0 or empty
 * text, and an index out of range throws.
 */
#include "server/SqlConnection.h"

namespace qserver {

std::int64_t SqlRow::Int(std::size_t i) const {
    const SqlValue& v = values.at(i);
    if (auto* n = std::get_if<std::int64_t>(&v)) return *n;
    if (auto* s = std::get_if<std::string>(&v)) return std::stoll(*s);
    return 0;
}

std::string SqlRow::Text(std::size_t i) const {
    const SqlValue& v = values.at(i);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    return {};
}

}  // namespace qserver
