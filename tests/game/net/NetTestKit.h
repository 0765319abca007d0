#pragma once
// The client over a scripted transport: a world with the data manager (a new
// player, its own data folder) and the server client, nothing leaving the
// process. Tests start calls, step frames, answer requests, and read what was
// sent (path and form body) and what the profile became.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/platform/GameService.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "game/base/Settings.h"
#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/profile/ProfileSeams.h"
#include "game/profile/SecurePrefs.h"
#include "tests/support/TempFolder.h"

namespace quelvar::net_test {

inline constexpr const char* BASE = "http://game.test/";

class NetTest : public ::testing::Test {
protected:
    NetTest() {
        Settings::ResetToDefaults();
        Settings::Set("apiBaseUrl", BASE);
        SecurePrefs::Close();
        ProfileSeams::Reset();
        qv::GameService::Reset();
        runtime = std::make_unique<qv::HeadlessRuntime>(world, qv::HeadlessOptions{.dataFolder = folder.Path()});
        runtime->SetNetworkReachable(true);
        qv::GameObject* managers = world.CreateObject("Managers");
        data = managers->AddComponent<DataManager>();
        client = managers->AddComponent<Client>();
        data->Init(nullptr);
    }
    ~NetTest() override {
        qv::Http::ResetTransport();
        SecurePrefs::Close();
        ProfileSeams::Reset();
        qv::GameService::Reset();
        Settings::ResetToDefaults();
        qv::Paths::ResetOverrides();
    }

    void Step(int frames = 1) { runtime->RunFrames(frames); }
    std::size_t Sent() const { return net.Requests().size(); }
    // The endpoint path of the i-th request sent.
    std::string PathOf(std::size_t i) const { return net.Requests().at(i).spec.url.substr(std::string(BASE).size()); }
    std::string BodyOf(std::size_t i) const { return net.Requests().at(i).spec.body; }
    int HostObjects() const {
        int count = 0;
        for (qv::GameObject* root : world.RootObjects()) count += root->Name() == "[HTTPRequest]" ? 1 : 0;
        return count;
    }
    void GiveAccount(int64_t uuid) { data->playerData.uuid = uuid; }
    // As a sign-in would have left it.
    void KeepSecret(int64_t uuid, const std::string& secret) {
        SecurePrefs::Store().SetString(Client::SECRET_KEY, secret);
        SecurePrefs::Store().SetString(Client::SECRET_UUID_KEY, std::to_string(uuid));
    }

    qv::test::TempFolder folder{"quelvar-net"};
    qv::World world;
    std::unique_ptr<qv::HeadlessRuntime> runtime;
    qv::ScriptedTransport& net = qv::Http::UseScripted();
    DataManager* data = nullptr;
    Client* client = nullptr;
};

}  // namespace quelvar::net_test
