#pragma once
// What the game may ask of the application around it: to end the run, and to
// open a web page in the system browser. The backend decides how:
//
//   ApplicationControl::Quit();                 // the frame loop ends after this frame
//   if (ApplicationControl::IsQuitRequested())  // backends check it once per frame
//   ApplicationControl::SetURLOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
//
// Process-wide state: a backend installs its opener while its window is open
// and removes it when it closes; tests clear a quit request with ClearQuit.
#include <functional>
#include <string>

namespace qv {

class ApplicationControl {
public:
    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuit();
    // Opens an http(s) address through the installed opener; false (and
    // logged) for any other address, or when no opener is installed
    // (headless runs, tests).
    static bool OpenURL(const std::string& url);
    static void SetURLOpener(std::function<bool(const std::string& url)> opener);
};

}  // namespace qv
