/*
 * Cuts table texts into pieces without copying them and turns the pieces into integers. Both list
 * parsers walk the text with Split and read numbers through ParseDecimalInt, which reports failure
 * only by its empty result; the parsers do the logging, since they know the source. The number
 * parser gives up at the first bad piece, while the mission parser puts in a placeholder and goes
 * on.
 */
#include "game/tables/ListSyntax.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"

namespace quelvar {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\r\n";
    std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
}

// Calls `piece` for each part of `text` between separators, empty ones included.
template <typename Fn>
void Split(std::string_view text, char separator, Fn&& piece) {
    // With ';', "3;;7" yields "3", "" and "7", and an empty text yields one empty piece, so
    // skipping is left to the callers.
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            piece(text.substr(start));
            return;
        }
        piece(text.substr(start, end - start));
        start = end + 1;
    }
}

void LogDataError(const ListSource& source, std::string_view text, const std::string& why) {
    qv::Log::Error("[DataTable] " + std::string(source.table) + " id " + std::to_string(source.id) + " " +
                   std::string(source.field) + ": \"" + std::string(text) + "\" " + why);
}

}  // namespace

std::optional<int> ParseDecimalInt(std::string_view text) {
    text = Trim(text);
    // from_chars takes a leading minus but no plus, so the plus is removed first; "+-5" would
    // otherwise be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;  // "+-5" is no number
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Leftover characters, as in "12a", and values beyond 32 bits both end here; so does a text of
    // blanks, which has no digits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> ParseNumberList(std::string_view text, const ListSource& source) {
    if (text.empty()) return std::nullopt;
    std::vector<int> numbers;
    bool wellFormed = true;
    Split(text, ';', [&](std::string_view piece) {
        // Split cannot be stopped from inside the callback, so once the flag drops the later
        // pieces pass unread and only the first bad one is logged.
        if (piece.empty() || !wellFormed) return;
        std::optional<int> number = ParseDecimalInt(piece);
        if (!number) {
            LogDataError(source, text, "holds \"" + std::string(piece) + "\", not a 32-bit decimal number");
            wellFormed = false;
            return;
        }
        numbers.push_back(*number);
    });
    if (!wellFormed) return std::nullopt;
    return numbers;
}

std::vector<Mission> ParseMissionList(std::string_view text, const ListSource& source) {
    std::vector<Mission> missions;
    Split(text, '|', [&](std::string_view item) {
        if (item.empty()) return;
        std::vector<std::string_view> parts;
        Split(item, ',', [&](std::string_view part) { parts.push_back(part); });
        // The count is tested before `parts` is indexed: "8" or "8,1,2" gives no numbers and
        // becomes the placeholder below.
        std::optional<int> type = parts.size() == 2 ? ParseDecimalInt(parts[0]) : std::nullopt;
        std::optional<int> target = parts.size() == 2 ? ParseDecimalInt(parts[1]) : std::nullopt;
        if (!type || !target) {
            LogDataError(source, text,
                         "holds the mission \"" + std::string(item) +
                             "\", not \"type,target\"; it is kept as a mission no check satisfies");
            missions.push_back(Mission{UNREADABLE_MISSION_TYPE, 0, 0});
            return;
        }
        missions.push_back(Mission{*type, 0, *target});
    });
    return missions;
}

}  // namespace quelvar
