#pragma once
// The floor plan of the source tree as data, and a checker that reads every
// source file's includes against it. The link step sees only what a .cpp
// calls, so an upward include of a header-only piece would pass unnoticed.
//
//   auto rules = IncludeRules::ForTree(root);     // the project's plan
//   for (const auto& v : rules.Check(root)) ...    // one entry per bad include
//
// A file is governed by the rule of the longest folder prefix that names it;
// a file under no rule may include anything. An include counts when its path
// starts with one of the tree's top folders (engine/, game/, ...); includes
// of the standard and Debian libraries are never checked.
#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

struct IncludeRule {
    std::string folder;              // "game/battle/" (with the slash)
    std::vector<std::string> allow;  // prefixes it may include besides itself
    std::vector<std::string> deny;   // prefixes refused even though allowed
    std::string why;                 // shown with a violation
};

struct IncludeViolation {
    std::string file;  // relative to the root
    int line = 0;
    std::string included;  // as written
    std::string rule;      // the governing folder
    std::string why;
};

class IncludeRules {
public:
    std::vector<IncludeRule> rules;
    std::vector<std::string> topFolders;     // which first path parts are ours
    std::vector<std::string> closedFolders;  // a file here must have a rule of its own

    // The project's plan: the game and tree rules below, the engine's from
    // the layer list in engine/CMakeLists.txt (a layer may include itself
    // and the layers it depends on, directly or through others).
    static IncludeRules ForTree(const std::filesystem::path& root);

    // Engine rules read from a layer list in the form of engine/CMakeLists.txt.
    static std::vector<IncludeRule> EngineLayers(const std::string& cmakeText);

    std::vector<IncludeViolation> Check(const std::filesystem::path& root) const;
    // One file's text, named by its path relative to the root.
    std::vector<IncludeViolation> CheckFile(const std::string& relativePath, const std::string& text) const;

    const IncludeRule* RuleFor(const std::string& relativePath) const;
};

std::string Describe(const IncludeViolation& v);

}  // namespace qv::test
