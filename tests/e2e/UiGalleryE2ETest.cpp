// The UI gallery driven end to end: the real quelvar binary, headless, over
// the automation interface, the way a bot or a store's test farm would.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/AutomationClient.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using qv::test::AutomationClient;
using qv::test::TempFolder;

// Frames for a scroll view's momentum and spring to come to rest.
constexpr int SETTLE_FRAMES = 180;

bool Ok(const json& reply) {
    return reply.is_object() && reply.value("ok", false);
}

bool EndsWithName(const std::string& path, const std::string& name) {
    return path == name || (path.size() > name.size() && path.ends_with("/" + name));
}

// "Row 42" -> 42.
std::optional<int> RowNumber(const std::string& text) {
    if (!text.starts_with("Row ")) return std::nullopt;
    try {
        return std::stoi(text.substr(4));
    } catch (...) {
        return std::nullopt;
    }
}

class UiGalleryE2ETest : public ::testing::Test {
protected:
    UiGalleryE2ETest() : client(QUELVAR_BINARY, {"--demo", "ui", "--data-dir", data.Path().string()}) {}

    void SetUp() override {
        ASSERT_TRUE(client.Running());
        // The first frames start every widget (lists fill their rows, grids lay out).
        ASSERT_TRUE(Ok(client.Send({{"cmd", "step"}, {"frames", 5}})));
    }

    json Tree() {
        const json reply = client.Send({{"cmd", "tree"}});
        EXPECT_TRUE(Ok(reply)) << reply.dump();
        return Ok(reply) ? reply["nodes"] : json::array();
    }

    // The node whose path ends in `name`; an empty object when there is none.
    static json Node(const json& nodes, const std::string& name) {
        for (const json& node : nodes) {
            if (EndsWithName(node.value("path", ""), name)) return node;
        }
        return json::object();
    }

    std::string TextOf(const std::string& name) {
        return Node(Tree(), name).value("text", "<no " + name + ">");
    }

    json Tap(const std::string& path) {
        const json reply = client.Send({{"cmd", "tap"}, {"path", path}});
        client.Send({{"cmd", "step"}});
        return reply;
    }

    TempFolder data{"quelvar-e2e"};
    AutomationClient client;
};

TEST_F(UiGalleryE2ETest, TapsOnTheButtonCountIntoItsLabel) {
    const json nodes = Tree();
    const json button = Node(nodes, "TapButton");
    ASSERT_TRUE(button.contains("path"));
    EXPECT_EQ(button["type"], "UIButton");
    EXPECT_EQ(Node(nodes, "TapCount").value("text", ""), "Taps: 0");

    const std::string path = button["path"].get<std::string>();
    const json reply = Tap(path);
    ASSERT_TRUE(Ok(reply)) << reply.dump();
    // The touch went to the button's middle.
    const json& rect = button["rect"];
    EXPECT_NEAR(reply["x"].get<float>(), rect["x"].get<float>() + rect["w"].get<float>() / 2, 1);
    EXPECT_NEAR(reply["y"].get<float>(), rect["y"].get<float>() + rect["h"].get<float>() / 2, 1);
    EXPECT_EQ(TextOf("TapCount"), "Taps: 1");

    ASSERT_TRUE(Ok(Tap(path)));
    ASSERT_TRUE(Ok(Tap(path)));
    EXPECT_EQ(TextOf("TapCount"), "Taps: 3");
    EXPECT_EQ(client.Quit(), 0);
}

TEST_F(UiGalleryE2ETest, ATapOnAMissingPathFailsAndTheSessionGoesOn) {
    const json before = client.Send({{"cmd", "step"}});
    const json reply = client.Send({{"cmd", "tap"}, {"path", "UIRoot/ButtonsCard/NoSuchButton"}});
    ASSERT_TRUE(reply.is_object());
    EXPECT_FALSE(reply.value("ok", true));
    EXPECT_NE(reply.value("error", "").find("UIRoot/ButtonsCard/NoSuchButton"), std::string::npos)
        << reply.dump();
    EXPECT_EQ(reply["frame"], before["frame"]);  // nothing was pressed, no frame ran

    const json after = client.Send({{"cmd", "step"}, {"frames", 2}});
    ASSERT_TRUE(Ok(after));
    EXPECT_EQ(after["frame"].get<int>(), before["frame"].get<int>() + 2);
    EXPECT_EQ(TextOf("TapCount"), "Taps: 0");
    EXPECT_EQ(client.Quit(), 0);
}

TEST_F(UiGalleryE2ETest, ToggleGroupKeepsOneChoice) {
    json nodes = Tree();
    EXPECT_TRUE(Node(nodes, "ToggleA/Check").value("visible", false));
    EXPECT_FALSE(Node(nodes, "ToggleC/Check").value("visible", true));

    const json toggle = Node(nodes, "ToggleC");
    ASSERT_TRUE(toggle.contains("path"));
    ASSERT_TRUE(Ok(Tap(toggle["path"].get<std::string>())));
    nodes = Tree();
    EXPECT_FALSE(Node(nodes, "ToggleA/Check").value("visible", true));
    EXPECT_FALSE(Node(nodes, "ToggleB/Check").value("visible", true));
    EXPECT_TRUE(Node(nodes, "ToggleC/Check").value("visible", false));
    EXPECT_EQ(Node(nodes, "Choice").value("text", ""), "Chosen: C");
    EXPECT_EQ(client.Quit(), 0);
}

// The rows of the recycling list as the tree shows them.
struct ListRows {
    std::vector<std::string> paths;  // of the visible rows, top to bottom
    std::vector<int> visible;        // their row numbers
    std::vector<int> all;            // the numbers every row object shows
};

ListRows ReadRows(const json& nodes) {
    std::string listPath;
    for (const json& node : nodes) {
        if (node.value("type", "") == "UIWrapContent") listPath = node.value("path", "");
    }
    ListRows rows;
    if (listPath.empty()) return rows;
    std::vector<std::pair<float, json>> shown;
    for (const json& node : nodes) {
        const std::string path = node.value("path", "");
        if (!path.starts_with(listPath + "/") || path.find('/', listPath.size() + 1) != std::string::npos)
            continue;
        const std::optional<int> number = RowNumber(node.value("text", ""));
        if (!number) continue;
        rows.all.push_back(*number);
        if (node.value("visible", false)) shown.emplace_back(-node["rect"]["y"].get<float>(), node);
    }
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [top, node] : shown) {
        rows.paths.push_back(node["path"].get<std::string>());
        rows.visible.push_back(RowNumber(node["text"].get<std::string>()).value_or(-1));
    }
    std::sort(rows.all.begin(), rows.all.end());
    return rows;
}

TEST_F(UiGalleryE2ETest, DraggingTheListShowsLaterRows) {
    const ListRows before = ReadRows(Tree());
    ASSERT_GE(before.visible.size(), 5u);
    EXPECT_EQ(before.visible.front(), 0);
    for (std::size_t i = 1; i < before.visible.size(); ++i)
        EXPECT_EQ(before.visible[i], before.visible[i - 1] + 1);

    // Drag a row in the middle of the view up by 400 pixels.
    const std::string grip = before.paths[before.paths.size() / 2];
    const json reply = client.Send({{"cmd", "drag"}, {"path", grip}, {"dx", 0}, {"dy", 400}});
    ASSERT_TRUE(Ok(reply)) << reply.dump();
    ASSERT_TRUE(Ok(client.Send({{"cmd", "step"}, {"frames", SETTLE_FRAMES}})));

    const ListRows after = ReadRows(Tree());
    ASSERT_GE(after.visible.size(), 5u);
    EXPECT_GE(after.visible.front(), 7) << "the content moved up by at least the drag";
    for (std::size_t i = 1; i < after.visible.size(); ++i)
        EXPECT_EQ(after.visible[i], after.visible[i - 1] + 1);
    // Row objects that scrolled out came back further down with new rows.
    EXPECT_NE(after.all, before.all);
    EXPECT_GE(after.all.back(), static_cast<int>(before.all.size()));
    EXPECT_EQ(client.Quit(), 0);
}

TEST_F(UiGalleryE2ETest, ScreenshotWritesAPngOfTheScreen) {
    const json screen = client.Send({{"cmd", "screen"}});
    ASSERT_TRUE(Ok(screen));
    const std::filesystem::path file = data.Path() / "gallery.png";
    const json reply = client.Send({{"cmd", "screenshot"}, {"file", file.string()}});
    ASSERT_TRUE(Ok(reply)) << reply.dump();
    EXPECT_EQ(reply["file"], file.string());

    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), 24u);
    const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
    // The header chunk comes first: its width and height are the screen's.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    const auto width = screen["width"].get<std::uint32_t>(), height = screen["height"].get<std::uint32_t>();
    EXPECT_EQ(word(16), width);
    EXPECT_EQ(word(20), height);
    // A screen full of text, pictures and gradients: far more than an empty
    // frame compresses to, and less than the raw pixels.
    EXPECT_GT(bytes.size(), 50'000u);
    EXPECT_LT(bytes.size(), static_cast<std::size_t>(width) * height * 4);
    EXPECT_EQ(client.Quit(), 0);
}

}  // namespace
