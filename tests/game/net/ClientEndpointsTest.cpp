// The game server's endpoints: what each sends, in which order, and what
// each reply changes in the data store.
#include "game/net/GameJSON.h"
#include "wire/GameWire.h"
#include "tests/game/net/NetTestKit.h"

using namespace quelvar;
using namespace quelvar::net_test;

namespace {
// The shortest successful reply: accepted, with no data.
constexpr const char* OK = R"({"ErrorCode":0})";

// Writes a ranking as the server would send it, with crystal set to ten times the uuid. For
// example {{4, 1}} becomes [{"uuid":4,"cash":1,"crystal":40}].
std::string Ranking(std::initializer_list<std::pair<int64_t, int>> uuidAndCash) {
    std::string list = "[";
    for (const auto& [uuid, cash] : uuidAndCash) {
        // The text starts with one bracket, so a length above 1 means that an entry is already
        // there and a comma is needed.
        if (list.size() > 1) list += ",";
        list += "{\"uuid\":" + std::to_string(uuid) + ",\"cash\":" + std::to_string(cash) + ",\"crystal\":" +
                std::to_string(uuid * 10) + "}";
    }
    return list + "]";
}

// Reduces a ranking to its cash values in list order, so one comparison checks both which players
// were kept and their order.
std::vector<int> CashOf(const std::vector<UserRanking>& list) {
    std::vector<int> out;
    for (const UserRanking& r : list) out.push_back(r.cash);
    return out;
}
}  // namespace

// The base fixture supplies the client, its data store and a scripted network. Tests queue an
// answer, make the call, then Step to have the reply handled.
class ClientEndpoints : public NetTest {};

// Bodies are compared as whole strings, so the order of the fields and their encoding count as
// well as their values. A space is sent as a plus sign, and brackets, braces, quotes, colons and
// commas as percent codes. No secret is stored for this account, so none appears in the bodies.
TEST_F(ClientEndpoints, EachEndpointPostsItsFieldsInTheTableOrder) {
    GiveAccount(-42);  // a negative account number goes as "-" and its digits
    data->playerData.Cash = 250;
    data->playerData.Crystal = 90;
    data->playerData.BestScore = 12345;
    struct Case {
        std::function<void()> call;
        const char* path;
        const char* body;
    } cases[] = {
        {[&] { client->CheckIDMethod(Client::Platform::DEVICE, "dev 1", "Player1234", nullptr); }, "CheckIdentify",
         "id=dev+1&platform=DEVICE&name=Player1234"},
        {[&] { client->GetDataPlayerByUUID(nullptr); }, "GetDataPlayerByUUID", "uuid=-42"},
        {[&] { client->GetRankingFacebook("[\"10\",\"20\"]", nullptr); }, "GetRankingFacebook",
         "listFriends=%5B%2210%22%2C%2220%22%5D"},
        {[&] { client->GetTopCrystalAndCash(nullptr, nullptr); }, "GetTopCrystalAndCash", "uuid=-42"},
        {[&] { client->GetTopCrystal(nullptr, nullptr); }, "GetTopCrystal", "uuid=-42"},
        {[&] { client->GetTopCash(nullptr, nullptr); }, "GetTopCash", "uuid=-42"},
        {[&] { client->FaceBookConnect("fb9", "Doe", "Jo", nullptr, nullptr); }, "FaceBookConnect",
         "uuid=-42&fbID=fb9&lastName=Doe&firstName=Jo"},
        {[&] { client->ChangeName("Doe", "Jo Ann", nullptr); }, "ChangeName", "uuid=-42&lastName=Doe&firstName=Jo+Ann"},
        {[&] { client->TransferAccount("{\"data\":[]}", nullptr); }, "TransferAccount", "data=%7B%22data%22%3A%5B%5D%7D"},
        {[&] { client->PostScore(nullptr); }, "PostScore", "uuid=-42&bestScore=12345&cash=250&crystal=90"},
        {[&] { client->SynsCash(nullptr); }, "SynsCash", "uuid=-42&cash=250"},
        {[&] { client->SyncCashAndCrystal(nullptr); }, "SyncCashAndCrystal", "uuid=-42&cash=250&crystal=90"},
        {[&] { client->BuyFullItem(nullptr); }, "BuyFullItem", "uuid=-42"},
        {[&] { client->SyncCrystal(nullptr); }, "SyncCrystal", "uuid=-42&crystal=90"},
        {[&] { client->ChangeMedalSlot(4, 2, nullptr); }, "ChangeMedalSlot", "uuid=-42&medalId=4&slotID=2"},
        {[&] { client->RemoveMedalSlot(4, nullptr); }, "RemoveMedalSlot", "uuid=-42&medalId=4"},
        {[&] { client->BuyItem(1, 3, nullptr); }, "BuyItem", "uuid=-42&type=1&id=3"},
        {[&] { client->UnlockMedal(6, 1, 2000, nullptr, nullptr); }, "UnlockMedal", "uuid=-42&medalId=6&type=1&price=2000"},
        {[&] { client->ClaimDailyBonus(nullptr); }, "ClaimDailyBonus", "uuid=-42"},
    };
    // The requests pile up over the loop, so case i must be request i. The count is asserted
    // because an endpoint that sent nothing, or sent twice, would shift every later comparison. No
    // frame is stepped: each request goes out during the call itself.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        cases[i].call();
        ASSERT_EQ(Sent(), i + 1) << cases[i].path;
        EXPECT_EQ(PathOf(i), cases[i].path);
        EXPECT_EQ(BodyOf(i), cases[i].body) << cases[i].path;
        EXPECT_EQ(net.Requests()[i].spec.method, "POST");
    }
}

// Compares the field names that are really sent with the shared endpoint table, so the client and
// the table cannot drift apart unnoticed. Values are left to the test above.
TEST_F(ClientEndpoints, EveryEndpointSpeaksTheWireContract) {
    GiveAccount(5);
    // With a secret kept for this account, the endpoints that need one must send it.
    KeepSecret(5, "abc");
    // The calls are matched to wire::kEndpoints by position alone, so both lists must stay in the
    // same order.
    const std::vector<std::function<void()>> calls = {
        [&] { client->CheckIDMethod(Client::Platform::DEVICE, "d", "n", nullptr); },
        [&] { client->GetDataPlayerByUUID(nullptr); },
        [&] { client->GetRankingFacebook("[]", nullptr); },
        [&] { client->GetTopCrystalAndCash(nullptr, nullptr); },
        [&] { client->GetTopCrystal(nullptr, nullptr); },
        [&] { client->GetTopCash(nullptr, nullptr); },
        [&] { client->FaceBookConnect("f", "l", "n", nullptr, nullptr); },
        [&] { client->ChangeName("l", "f", nullptr); },
        [&] { client->TransferAccount("t", nullptr); },
        [&] { client->PostScore(nullptr); },
        [&] { client->SynsCash(nullptr); },
        [&] { client->SyncCashAndCrystal(nullptr); },
        [&] { client->BuyFullItem(nullptr); },
        [&] { client->SyncCrystal(nullptr); },
        [&] { client->ChangeMedalSlot(1, 1, nullptr); },
        [&] { client->RemoveMedalSlot(1, nullptr); },
        [&] { client->BuyItem(1, 1, nullptr); },
        [&] { client->UnlockMedal(1, 0, 1, nullptr, nullptr); },
        [&] { client->ClaimDailyBonus(nullptr); },
    };
    // An endpoint added to the table without a call here fails at this line, before the loop could
    // index past the shorter list.
    ASSERT_EQ(calls.size(), wire::kEndpoints.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const wire::Endpoint& endpoint = *wire::kEndpoints[i];
        calls[i]();
        ASSERT_EQ(Sent(), i + 1);
        EXPECT_EQ(PathOf(i), endpoint.path);
        std::vector<std::string> names, expected(endpoint.Fields().begin(), endpoint.Fields().end());
        // The table does not list the secret among an endpoint's own fields. It is expected after
        // them, as the last field of the body.
        if (endpoint.needsSecret) expected.emplace_back(wire::field::kSecret);
        std::string body = BodyOf(i);
        // Splits the body at each "&" and keeps the part before "=". For "uuid=5&type=1" the first
        // name runs from 0 to 4, the next piece starts at 7, and the last one ends at the body's
        // length, which moves start past the end and stops the loop.
        for (std::size_t start = 0; start < body.size();) {
            std::size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            names.push_back(body.substr(start, body.find('=', start) - start));
            start = end + 1;
        }
        EXPECT_EQ(names, expected) << endpoint.path;
    }
}

// The value is taken at the moment of the call. Two calls with no frame between them still send 10
// and then 11, so neither a cached value nor a late read would pass.
TEST_F(ClientEndpoints, ValuesAreReadFromTheProfileWhenTheMethodIsCalled) {
    GiveAccount(7);
    data->playerData.Crystal = 10;
    client->SyncCrystal(nullptr);
    data->playerData.Crystal = 11;
    client->SyncCrystal(nullptr);
    EXPECT_EQ(BodyOf(0), "uuid=7&crystal=10");
    EXPECT_EQ(BodyOf(1), "uuid=7&crystal=11");
}

// Players with zero cash are removed from the cash ranking, wherever they stand in the list, and
// the others keep their order: 500, 0, 300, 0 becomes 500, 300. The crystal ranking keeps them,
// since having no cash says nothing about crystals.
TEST_F(ClientEndpoints, TheCashRankingsDropPlayersWithoutCashButNotTheCrystalRanking) {
    GiveAccount(1);
    int successes = 0;
    net.QueueAnswer(qv::ScriptedAnswer::Reply(
        R"({"ErrorCode":0,"rankingData":)" + Ranking({{1, 500}, {2, 0}, {3, 300}, {4, 0}}) + "}"));
    client->GetTopCash([&] { ++successes; }, nullptr);
    Step();
    EXPECT_EQ(CashOf(data->rankingCashData), (std::vector<int>{500, 300}));

    // The combined reply carries both lists under their own names, so the filter has to apply to
    // one of them and not the other.
    net.QueueAnswer(qv::ScriptedAnswer::Reply(R"({"ErrorCode":0,"rankingCrystalData":)" +
                                              Ranking({{5, 0}, {6, 7}}) + R"(,"rankingCashData":)" +
                                              Ranking({{7, 0}, {8, 9}, {9, 0}}) + "}"));
    client->GetTopCrystalAndCash([&] { ++successes; }, nullptr);
    Step();
    EXPECT_EQ(CashOf(data->rankingCrystalData), (std::vector<int>{0, 7}));
    EXPECT_EQ(CashOf(data->rankingCashData), (std::vector<int>{9}));

    // The single-list endpoints both answer under "rankingData", and the method called decides
    // which list is filled.
    net.QueueAnswer(qv::ScriptedAnswer::Reply(R"({"ErrorCode":0,"rankingData":)" + Ranking({{3, 0}}) + "}"));
    client->GetTopCrystal([&] { ++successes; }, nullptr);
    Step();
    EXPECT_EQ(CashOf(data->rankingCrystalData), (std::vector<int>{0}));
    EXPECT_EQ(successes, 3);
}

// A reply replaces a list and does not add to it: two old entries and one new one leave one, not
// three.
TEST_F(ClientEndpoints, RankingRepliesReplaceTheirListsWhole) {
    data->rankingData = {UserRanking{}, UserRanking{}};
    net.QueueAnswer(qv::ScriptedAnswer::Reply(R"({"ErrorCode":0,"rankingData":)" + Ranking({{4, 1}}) +
                                              R"(,"rankingFBData":)" + Ranking({{5, 2}, {6, 3}}) + "}"));
    client->GetRankingFacebook("[]", nullptr);
    Step();
    ASSERT_EQ(data->rankingData.size(), 1u);
    EXPECT_EQ(data->rankingData[0].uuid, 4);
    EXPECT_EQ(data->rankingFBData.size(), 2u);

    // This reply has no friends' ranking, and a list the reply does not mention must stay as it
    // was.
    net.QueueAnswer(qv::ScriptedAnswer::Reply(R"({"ErrorCode":0,"rankingData":)" + Ranking({{8, 1}, {9, 1}}) + "}"));
    client->PostScore(nullptr);
    Step();
    EXPECT_EQ(data->rankingData.size(), 2u);
    EXPECT_EQ(data->rankingFBData.size(), 2u);  // PostScore fills only the score ranking
}

// Covers both refusal codes, text that is not JSON, and JSON with the wrong type for the list. The
// two refusals carry an empty ranking, so a client that read the data before the error code would
// empty the list and fail the size check.
TEST_F(ClientEndpoints, ARefusedOrMalformedReplyRunsNoCallbackAndChangesNothing) {
    GiveAccount(3);
    data->playerData.Crystal = 55;
    data->rankingData = {UserRanking{}};
    int successes = 0;
    for (const char* body : {R"({"ErrorCode":1,"rankingData":[]})", R"({"ErrorCode":2,"rankingData":[]})",
                             "not json", R"({"ErrorCode":0,"rankingData":"x"})"}) {
        net.QueueAnswer(qv::ScriptedAnswer::Reply(body));
        client->PostScore([&] { ++successes; });
        Step();
    }
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(data->rankingData.size(), 1u);
    EXPECT_EQ(data->playerData.Crystal, 55);  // a refused sync is not rolled back either
}

// The failure handler runs for error code 1 and for a failed transport. Error code 2 and an
// unreadable reply run neither handler, so a caller must not count on hearing back in every case.
TEST_F(ClientEndpoints, UnlockMedalTellsItsCallerOfARefusal) {
    GiveAccount(3);
    struct Case {
        qv::ScriptedAnswer answer;
        int successes, failures;
    } cases[] = {
        {qv::ScriptedAnswer::Reply(OK), 1, 0},
        {qv::ScriptedAnswer::Reply(R"({"ErrorCode":1})"), 0, 1},
        {qv::ScriptedAnswer::Reply(R"({"ErrorCode":2})"), 0, 0},
        {qv::ScriptedAnswer::Reply("garbage"), 0, 0},
        {qv::ScriptedAnswer::Failure("refused"), 0, 1},
    };
    for (const Case& c : cases) {
        int successes = 0, failures = 0;
        // The count is taken anew for each case, so a medal added by any one of the answers is
        // caught.
        const std::size_t medals = data->playerData.medals.size();
        net.QueueAnswer(c.answer);
        client->UnlockMedal(5, 0, 300, [&] { ++successes; }, [&] { ++failures; });
        Step();
        EXPECT_EQ(successes, c.successes) << c.answer.body;
        EXPECT_EQ(failures, c.failures) << c.answer.body;
        EXPECT_EQ(data->playerData.medals.size(), medals);  // the caller adds the medal, not the client
    }
}

// Endpoints differ in the handler they accept: some take a plain callback, others one that
// receives the request. With a handler given, only that handler runs; without one the failure goes
// to networkFailed.
TEST_F(ClientEndpoints, TransportFailuresRunOnlyTheFailureHandlersTheTableNames) {
    GiveAccount(3);
    int fails = 0, requestFails = 0;
    // One failure for each of the five calls below, all delivered by the single Step.
    for (int i = 0; i < 5; ++i) net.QueueAnswer(qv::ScriptedAnswer::Failure("down"));
    client->GetTopCrystalAndCash(nullptr, [&] { ++fails; });
    // A request that got no reply has the code -1, and the handler counts only if it sees that
    // code.
    client->GetTopCrystal(nullptr, [&](URLRequest& r) { requestFails += r.respondCode == -1 ? 1 : 0; });
    client->GetTopCash(nullptr, [&](URLRequest& r) { requestFails += r.respondCode == -1 ? 1 : 0; });
    client->FaceBookConnect("fb", "L", "F", nullptr, [&] { ++fails; });
    int defaults = 0;
    // Subscribed before the Step that delivers the failures, so it would also hear the first four
    // calls if they reached the default. The expected count of one shows that they do not.
    client->networkFailed.Subscribe([&](URLRequest&) { ++defaults; });
    client->SyncCrystal(nullptr);  // no handler of its own: the silent default
    Step();
    EXPECT_EQ(fails, 2);
    EXPECT_EQ(requestFails, 2);
    EXPECT_EQ(defaults, 1);
}

// The profile is taken over in both passes, which the 70 crystals show, but the spins follow
// newDate alone.
TEST_F(ClientEndpoints, GetDataPlayerByUUIDGrantsTheFreeSpinsOnlyOnANewDay) {
    GiveAccount(9);
    for (bool newDate : {false, true}) {
        // Both flags are cleared in each pass, so a true value can only come from this reply.
        data->SetisFreeSpinCrystal(false);
        data->SetisVideoSpinCrystal(false);
        net.QueueAnswer(qv::ScriptedAnswer::Reply(std::string(R"({"ErrorCode":0,"newDate":)") +
                                                  (newDate ? "true" : "false") +
                                                  R"(,"playerData":{"uuid":9,"crystal":70},"rankingData":[]})"));
        client->GetDataPlayerByUUID(nullptr);
        Step();
        EXPECT_EQ(static_cast<bool>(data->isFreeSpinCrystal()), newDate);
        EXPECT_EQ(static_cast<bool>(data->isVideoSpinCrystal()), newDate);
        EXPECT_EQ(data->playerData.Crystal, 70);
    }
}

// The reply carries a different last name on purpose. The client reports success and ignores the
// returned profile, so setting the new name locally is left to the caller.
TEST_F(ClientEndpoints, ChangeNameLeavesTheProfileAsItIs) {
    GiveAccount(9);
    data->playerData.lastName = "Local";
    net.QueueAnswer(qv::ScriptedAnswer::Reply(R"({"ErrorCode":0,"playerData":{"uuid":9,"lastName":"Server"}})"));
    int successes = 0;
    client->ChangeName("Local", "", [&] { ++successes; });
    Step();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(data->playerData.lastName, "Local");
}

// The perk is held locally while the server's profile says it is not. Adopting that profile must
// not take the perk away; the client keeps it and sends BuyFullItem on its own to bring the server
// up to date.
TEST_F(ClientEndpoints, AnAdoptedProfileThatMissedThePerkIsToldOfIt) {
    GiveAccount(9);
    data->playerData.IsFullItems = true;
    net.QueueAnswer(qv::ScriptedAnswer::Reply(R"({"ErrorCode":0,"playerData":{"uuid":9,"isFullItems":false}})"));
    client->GetDataPlayerByUUID(nullptr);
    Step();
    EXPECT_TRUE(data->playerData.IsFullItems);
    // Asserted because the next lines read the second request, which exists only if the client
    // sent the follow-up.
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(PathOf(1), "BuyFullItem");
    EXPECT_EQ(BodyOf(1), "uuid=9");
}
