#include "engine/core/ApplicationControl.h"

#include <atomic>

#include "engine/core/Log.h"

namespace qv {
namespace {
std::atomic<bool> quitRequested{false};

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
}  // namespace

void ApplicationControl::Quit() { quitRequested = true; }
bool ApplicationControl::IsQuitRequested() { return quitRequested; }
void ApplicationControl::ClearQuit() { quitRequested = false; }

void ApplicationControl::SetURLOpener(std::function<bool(const std::string& url)> opener) {
    Opener() = std::move(opener);
}

bool ApplicationControl::OpenURL(const std::string& url) {
    // Only web pages: an address from a settings file must not start a local
    // program or open a file through the desktop's handlers.
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web) {
        Log::Error("[Application] Not a web address, not opened: " + url);
        return false;
    }
    if (!Opener()) {
        Log::Message("[Application] No browser to open " + url);
        return false;
    }
    return Opener()(url);
}

}  // namespace qv
