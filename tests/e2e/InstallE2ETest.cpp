// The installed game: `cmake --install` into a temporary prefix lays out the
// binary, its data, the desktop entry, the AppStream metadata and the icons;
// the validators accept the two files; and the installed binary, run from
// another folder, finds its data and fonts and reaches the start screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Png.h"
#include "tests/support/AutomationClient.h"
#include "tests/support/TempFolder.h"

namespace {
namespace fs = std::filesystem;

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs in another folder for the length of a scope.
struct InFolder {
    explicit InFolder(const fs::path& folder) : previous(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous); }
    fs::path previous;
};

TEST(InstallE2E, TheInstalledTreeRunsFromAnotherFolderAndItsDesktopFilesValidate) {
    qv::test::TempFolder prefix, elsewhere, data;
    const fs::path log = elsewhere.Path() / "install.log";
    ASSERT_EQ(Shell("cmake --install '" + std::string(QUELVAR_BUILD_DIR) + "' --prefix '" + prefix.Path().string() +
                    "' >'" + log.string() + "' 2>&1"),
              0)
        << Slurp(log);
    const fs::path share = prefix.Path() / "share";
    const fs::path binary = prefix.Path() / "bin" / "quelvar";
    const fs::path desktop = share / "applications" / "com.quelvar.Quelvar.desktop";
    const fs::path metainfo = share / "metainfo" / "com.quelvar.Quelvar.metainfo.xml";
    for (const fs::path& file : {binary, share / "quelvar" / "DataTable" / "WaveConfig.json", desktop, metainfo})
        EXPECT_TRUE(fs::exists(file)) << file;
    for (int size : {32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        qv::Image icon;
        ASSERT_TRUE(qv::LoadPng((share / "icons" / "hicolor" / name / "apps" / "com.quelvar.Quelvar.png").string(), icon))
            << name;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.Pixel(size / 2, size / 2)[3], 255);  // the emblem, opaque, at the centre
        EXPECT_EQ(icon.Pixel(0, 0)[3], 0);                  // the rounded corner, clear
    }
    // The installed metadata carries the project's version.
    EXPECT_NE(Slurp(metainfo).find("<release version=\"" + std::string(QUELVAR_VERSION_TEXT) + "\""),
              std::string::npos);

    const fs::path report = elsewhere.Path() / "validate.log";
    EXPECT_EQ(Shell("desktop-file-validate '" + desktop.string() + "' >'" + report.string() + "' 2>&1"), 0)
        << Slurp(report);
    EXPECT_EQ(Shell("appstreamcli validate --no-net '" + metainfo.string() + "' >'" + report.string() + "' 2>&1"), 0)
        << Slurp(report);

    InFolder away(elsewhere.Path());
    {
        // Drawn offscreen, so the fonts are looked up and used too.
        const fs::path err = elsewhere.Path() / "run.err";
        ASSERT_EQ(Shell("'" + binary.string() + "' --headless --frames 40 --data-dir '" + data.Path().string() +
                        "' --screenshot start.png 2>'" + err.string() + "' >/dev/null"),
                  0)
            << Slurp(err);
        const std::string messages = Slurp(err);
        EXPECT_EQ(messages.find("[error]"), std::string::npos) << messages;
        const qv::PngInfo shot = qv::ReadPngInfo((elsewhere.Path() / "start.png").string());
        EXPECT_TRUE(shot.valid) << shot.error;
        EXPECT_EQ(shot.width, 1080);
    }
    qv::test::AutomationClient game(binary.string(), {"--data-dir", data.Path().string()});
    ASSERT_TRUE(game.Running());
    ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 30}})["ok"]);
    const nlohmann::json state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["state"]["view"], "StartView");
    EXPECT_EQ(state["state"]["startupFailed"], false);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
