// Writes the application icon in the hicolor theme's sizes:
//   quelvar-icons <folder>  ->  <folder>/hicolor/<n>x<n>/apps/<app id>.png
// The build runs it, and the install copies the folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/art/AppIcon.h"
#include "engine/render/Png.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quelvar-icons <folder>\n");
        return 2;
    }
    for (int size : {32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor" / name / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string file = (folder / (std::string(quelvar::content::APP_ID) + ".png")).string();
        if (error || !qv::SavePng(quelvar::content::AppIcon(size), file)) {
            std::fprintf(stderr, "quelvar-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
