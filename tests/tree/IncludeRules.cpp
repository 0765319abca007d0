/*
 * Judges the includes of a source tree by path prefixes. ForTree joins a hand-written table for
 * the game side with rules derived from the engine's CMake layer list; Check then gathers the
 * source files and hands each one's path and text to CheckFile. There RuleFor picks the governing
 * rule, IncludedPath extracts the includes, and the lengths of the matching allow and deny
 * prefixes settle each one. The lists must be filled before checking: with topFolders empty, Check
 * scans nothing and CheckFile ignores includes.
 */
#include "tests/tree/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace qv::test {
namespace fs = std::filesystem;

namespace {

// A text shorter than the prefix does not match. Characters are compared, not path parts, so
// folder prefixes need their closing slash: "game/ui" would also match "game/uikit/A.h".
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A file that cannot be opened gives empty text, which reads as a source without includes or a
// layer list without layers.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool IsSource(const fs::path& file) {
    static const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp"};
    return extensions.count(file.extension().string()) != 0;
}

// The game's floor plan (see docs/architecture.md, "Floor plan").
std::vector<IncludeRule> GameRules() {
    // Entries are folder, allow, deny, reason. Their order carries no meaning because RuleFor
    // takes the longest match: game/ui/MainUI.cpp matches "game/ui/" (8 characters) and
    // "game/ui/MainUI." (15), so the second governs. Ending that prefix in a dot takes in the
    // header and its .cpp but not a file such as MainUIExtra.h.
    const std::string engine = "engine/";
    const std::string base = "game/base/";
    const std::string tables = "game/tables/";
    const std::string profile = "game/profile/";
    const std::string ui = "game/ui/";
    return {
        {"wire/", {}, {}, "the wire contract uses the standard library only"},
        {"server/", {"wire/"}, {}, "the server shares only the wire contract with the game"},
        {"engine/", {}, {}, "the engine knows nothing of the game, content, app or server"},
        {"content/procedural/", {engine}, {}, "procedural pictures and sounds know nothing of the game"},
        {"content/", {engine, "game/"}, {}, "content sits on the game and the engine"},
        {base, {engine}, {}, "game/base is the game's floor: engine only"},
        {tables, {engine, base}, {}, "tables sit on base"},
        {profile, {engine, base, tables}, {}, "the profile sits on base and tables"},
        {"game/net/", {engine, base, tables, profile, "wire/"}, {}, "net sits on base, tables and profile"},
        {ui,
         {engine, base, tables, profile},
         {},
         "the view and dialog framework sits on base, tables and profile"},
        // The menu shell changes the currencies with the game server's synchronisation.
        {"game/ui/MainUI.",
         {engine, base, tables, profile, ui, "game/net/", "game/ads/"},
         {},
         "the menu shell may report to the server and show the interstitial after a scene change"},
        {"game/ads/", {engine, base, tables, profile}, {}, "ads sit on base and the profile"},
        {"game/battle/",
         {engine, base, tables, profile, ui, "game/ads/", "game/net/"},
         {"game/ui/MainUI."},
         "the battle reaches the menus only through the game manager's BattleHost and the view and dialog "
         "managers; it reports to the game server itself"},
        // Screens read the game manager's fields and the localised texts, as
        // the menus do everywhere; the rest of the shell wires them together.
        {"game/screens/",
         {engine, "game/", "wire/", "game/shell/GameManager.h", "game/shell/LocalizationManager.h"},
         {"game/shell/"},
         "screens include of the shell only the game manager and the localisation"},
        {"game/social/",
         {engine, "game/", "wire/", "game/shell/GameManager.h", "game/shell/LocalizationManager.h"},
         {"game/shell/"},
         "social screens include of the shell only the game manager and the localisation"},
        {"game/shell/", {engine, "game/", "wire/"}, {}, "the shell wires the game together"},
        {"app/", {engine, "game/", "content/", "wire/"}, {}, "the app never includes the server"},
    };
}

// The path of an `#include "x"` or `#include <x>` line, empty for any other line.
std::string IncludedPath(const std::string& line) {
    // Blanks may stand before and after the #. An include commented out with // starts with
    // another character and so gives an empty result.
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    const std::string word = "include";
    if (i == std::string::npos || line.compare(i, word.size(), word) != 0) return {};
    // The word must be followed by a quote or an angle bracket, which turns away #include_next and
    // includes of a macro name.
    i = line.find_first_not_of(" \t", i + word.size());
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return {};
    const char closing = line[i] == '"' ? '"' : '>';
    // Anything after the closing mark, such as a comment or a carriage return, is dropped.
    const std::size_t end = line.find(closing, i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

}  // namespace

std::vector<IncludeRule> IncludeRules::EngineLayers(const std::string& cmakeText) {
    // quelvar_layer(<target> <folder> [DEPS <targets>...]), possibly over several lines.
    std::map<std::string, std::string> folderOf;
    std::map<std::string, std::vector<std::string>> depsOf;
    // The maps sort by target name, so this list keeps the order of the calls, which is also the
    // order of the returned rules.
    std::vector<std::string> order;
    const std::string call = "quelvar_layer(";
    for (std::size_t at = cmakeText.find(call); at != std::string::npos; at = cmakeText.find(call, at + 1)) {
        if (at > 0 && cmakeText[at - 1] != '\n' && cmakeText[at - 1] != ' ')
            continue;  // the function's definition
        const std::size_t open = at + call.size();
        const std::size_t close = cmakeText.find(')', open);
        if (close == std::string::npos) break;
        // Splitting on whitespace treats newlines like spaces, so a call spread over several lines
        // reads the same as one on a single line.
        std::istringstream words(cmakeText.substr(open, close - open));
        std::string target, folder, word;
        words >> target >> folder;
        // Skips usage text and calls made with variables, where the target reads like <target> or
        // ${name}.
        if (target.empty() || folder.empty() || target[0] == '<' || target[0] == '$') continue;
        bool inDeps = false;
        while (words >> word) {
            if (word == "DEPS")
                inDeps = true;
            else if (inDeps)
                depsOf[target].push_back(word);
        }
        // The added slash makes the folder a whole path part for StartsWith, so the layer list
        // must name folders without one.
        folderOf[target] = folder + "/";
        order.push_back(target);
    }
    std::vector<IncludeRule> out;
    // A second pass, because a layer may depend on one declared further down, and the deny step
    // needs the complete set of folders.
    for (const std::string& target : order) {
        std::set<std::string> reach;
        std::vector<std::string> todo = depsOf[target];
        while (!todo.empty()) {
            std::string next = todo.back();
            todo.pop_back();
            // Targets without a folder here, such as Threads::Threads, are outside libraries and
            // are dropped. A failed insert means the layer was already visited, which ends
            // dependency cycles and avoids repeating shared dependencies.
            if (folderOf.count(next) == 0 || !reach.insert(next).second) continue;
            for (const std::string& d : depsOf[next]) todo.push_back(d);
        }
        IncludeRule rule{folderOf[target], {}, {}, "an engine layer includes only the layers it depends on"};
        for (const std::string& r : reach) rule.allow.push_back(folderOf[r]);
        // A layer's folder holds its subfolders' layers too (engine/platform/ has headless/ and sdl/):
        // those are separate rules, so deny them unless reached.
        for (const std::string& other : order) {
            const std::string& f = folderOf[other];
            // For "engine/platform/" (16 characters), an unreached "engine/platform/sdl/" (20)
            // becomes a deny that outweighs the layer's right to its own folder.
            if (other != target && StartsWith(f, rule.folder) && reach.count(other) == 0)
                rule.deny.push_back(f);
        }
        out.push_back(std::move(rule));
    }
    return out;
}

IncludeRules IncludeRules::ForTree(const fs::path& root) {
    IncludeRules plan;
    plan.rules = GameRules();
    // If the layer list is missing or empty, no layer rules are added, and CheckFile then reports
    // files in engine subfolders as having no place in the plan.
    for (IncludeRule& rule : EngineLayers(ReadText(root / "engine" / "CMakeLists.txt"))) {
        plan.rules.push_back(std::move(rule));
    }
    // These are both the folders Check scans and the prefixes that make an include count. bench/
    // and tests/ have no rule, so their files may include anything, yet a governed file including
    // from them is refused unless its rule allows it.
    plan.topFolders = {"app/", "bench/", "content/", "engine/", "game/", "server/", "tests/", "wire/"};
    plan.closedFolders = {"game/", "engine/"};
    return plan;
}

// Returns null when no folder matches. The pointer refers into rules, so it is valid only until
// that vector changes.
const IncludeRule* IncludeRules::RuleFor(const std::string& relativePath) const {
    const IncludeRule* best = nullptr;
    for (const IncludeRule& rule : rules) {
        if (StartsWith(relativePath, rule.folder) &&
            (best == nullptr || rule.folder.size() > best->folder.size()))
            best = &rule;
    }
    return best;
}

std::vector<IncludeViolation> IncludeRules::CheckFile(const std::string& relativePath,
                                                      const std::string& text) const {
    std::vector<IncludeViolation> out;
    const IncludeRule* rule = RuleFor(relativePath);
    for (const std::string& closed : closedFolders) {
        // A new game folder (or an engine folder outside the layer list) has
        // no place in the plan yet: say so rather than let it include anything.
        const bool inClosed = StartsWith(relativePath, closed);
        // The general "engine/" rule does not count as a rule of its own, so a file in an unlisted
        // engine subfolder is reported even though RuleFor finds that rule.
        const bool ownRule = rule != nullptr && rule->folder != closed;
        // No further slash after the closed prefix means the file lies directly in that folder, as
        // engine/A.h does, and needs no entry of its own.
        const bool engineRoot =
            closed == "engine/" && relativePath.find('/', closed.size()) == std::string::npos;
        const bool gameRoot = closed == "game/" && relativePath.find('/', closed.size()) == std::string::npos;
        if (inClosed && !ownRule && !engineRoot && !gameRoot) {
            out.push_back(
                {relativePath, 0, "", closed,
                 "this folder has no place in the floor plan: add it to tests/tree/IncludeRules.cpp "
                 "(or engine/CMakeLists.txt) and docs/architecture.md"});
            return out;
        }
    }
    if (rule == nullptr) return out;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string target = IncludedPath(line);
        if (target.empty()) continue;
        const bool ours = std::any_of(topFolders.begin(), topFolders.end(),
                                      [&](const std::string& top) { return StartsWith(target, top); });
        if (!ours) continue;  // a library header, or a neighbour named relative to the file
        // The most specific prefix decides: a deny refuses what a shorter
        // allow let in, and a longer allow names an exception to a deny.
        std::size_t allowedBy = StartsWith(target, rule->folder) ? rule->folder.size() : 0;
        // For a file in game/screens/, game/shell/StartView.h is allowed by "game/" (5) but denied
        // by "game/shell/" (11), so it is refused. game/shell/GameManager.h is allowed by its full
        // path (24) and passes.
        for (const std::string& a : rule->allow)
            if (StartsWith(target, a)) allowedBy = std::max(allowedBy, a.size());
        std::size_t deniedBy = 0;
        for (const std::string& d : rule->deny)
            if (StartsWith(target, d)) deniedBy = std::max(deniedBy, d.size());
        // Strictly greater, so an include that matches nothing (0 against 0) is refused, and so is
        // a tie between allow and deny.
        const bool allowed = allowedBy > deniedBy;
        if (!allowed) out.push_back({relativePath, number, target, rule->folder, rule->why});
    }
    return out;
}

std::vector<IncludeViolation> IncludeRules::Check(const fs::path& root) const {
    std::vector<IncludeViolation> out;
    std::vector<std::string> files;
    for (const std::string& top : topFolders) {
        const fs::path folder = root / top;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // Rule prefixes are relative to the root and use forward slashes; generic_string gives
            // that form on each platform.
            if (entry.is_regular_file() && IsSource(entry.path()))
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    // Directory iteration has no fixed order; sorting makes the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        for (IncludeViolation& v : CheckFile(file, ReadText(root / file))) out.push_back(std::move(v));
    }
    return out;
}

std::string Describe(const IncludeViolation& v) {
    std::string text = v.file + ":" + std::to_string(v.line);
    // An entry about a folder has no include to show and reads like "game/minigame/Spin.h:0 (rule
    // game/: ...)".
    if (!v.included.empty()) text += ": includes \"" + v.included + "\"";
    return text + " (rule " + v.rule + ": " + v.why + ")";
}

}  // namespace qv::test
