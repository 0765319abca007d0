// libFuzzer harness: any bytes as a reply body, through the reply decoder and
// the envelope check, for every reply record. A validator that is reached
// must see a code of 0 or 1 and a record it can walk; nothing may crash,
// leak, hang or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/net/RespondChecker.h"
#include "game/profile/ProfileJson.h"

using namespace quelvar;

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}

size_t Walk(const std::vector<UserRanking>& list) {
    size_t n = 0;
    for (const UserRanking& r : list) n += r.name.size() + r.fbID.size() + r.ships.size() + r.medals.size();
    return n;
}

template <typename T>
void Run(std::string_view body, void (*walk)(T&)) {
    RespondChecker::ValidateText<T>(body, [walk](int code, T& record) {
        Check(code == 0 || code == 1);
        Check(record.ErrorCode == code);
        walk(record);
    });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::LogCapture quiet;  // keeps the log lines in memory, dropped after each input
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Run<BaseJSON>(body, [](BaseJSON&) {});
    Run<PlayerJson>(body, [](PlayerJson& r) {
        // A decoded profile must write out again as a readable snapshot.
        PlayerDataSave again;
        std::string error;
        Check(ParsePlayerDataSave(ToJsonText(r.playerData), again, error));
        Check(again.uuid == r.playerData.uuid && again.crystal == r.playerData.crystal);
        Check(Walk(r.rankingData) < (size_t{1} << 40));
    });
    Run<RankingJSON>(body, [](RankingJSON& r) {
        Check(Walk(r.rankingData) + Walk(r.rankingFBData) + Walk(r.rankingCrystalData) + Walk(r.rankingCashData) <
              (size_t{1} << 40));
    });
    Run<TopUserJSON>(body, [](TopUserJSON& r) { Check(Walk(r.rankingData) < (size_t{1} << 40)); });
    Run<TopCrystalAndCashJSON>(body, [](TopCrystalAndCashJSON& r) {
        Check(Walk(r.rankingCrystalData) + Walk(r.rankingCashData) < (size_t{1} << 40));
    });
    return 0;
}
