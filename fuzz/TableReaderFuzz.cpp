// A data table's text (the first byte picks a table with an integer key or one
// with a text key) and the two list syntaxes of its fields. An accepted table
// finds every one of its records by its key; an accepted number list or
// mission list written back in its syntax reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/tables/GunConfig.h"
#include "game/tables/ListSyntax.h"
#include "game/tables/LocalizationTable.h"
#include "game/tables/TableReader.h"

namespace {
void Require(bool holds) {
    if (!holds) std::abort();
}

template <typename Table>
void EveryRecordIsFoundByItsKey(std::string_view text) {
    auto table = quelvar::ReadTable<Table>(text, "fuzz input");
    if (!table) return;
    using Record = typename Table::Record;
    auto key = quelvar::FindKeyField<Record>(table->primaryKeyName);
    Require(key.index() != 0);
    for (const Record& record : table->records) {
        quelvar::TableKey value;
        if (auto number = std::get_if<int Record::*>(&key)) {
            value = record.**number;
        } else {
            value = std::string_view(record.*std::get<std::string Record::*>(key));
        }
        const Record* found = table->GetRecord(value);
        Require(found != nullptr);
        if (auto number = std::get_if<int Record::*>(&key)) {
            Require(found->**number == record.**number);
        } else {
            auto text = std::get<std::string Record::*>(key);
            Require(found->*text == record.*text);
        }
    }
}

void ListsReadBackTheSame(std::string_view text) {
    const quelvar::ListSource source{"Fuzz", 1, "list"};
    if (auto numbers = quelvar::ParseNumberList(text, source)) {
        std::string written;
        for (int number : *numbers) written += std::to_string(number) + ";";
        auto again = quelvar::ParseNumberList(written.empty() ? ";" : written, source);
        Require(again && *again == *numbers);
    }
    auto missions = quelvar::ParseMissionList(text, source);
    std::string written;
    for (const quelvar::Mission& mission : missions) {
        written += std::to_string(mission.id) + "," + std::to_string(mission.target) + "|";
    }
    auto again = quelvar::ParseMissionList(written, source);
    Require(again.size() == missions.size());
    for (std::size_t i = 0; i < missions.size(); ++i) {
        // An unreadable item comes back as its marker type, which writes and reads as itself.
        Require(again[i].id == missions[i].id && again[i].target == missions[i].target);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Echo is off only while a capture is installed; emptied every input so it never grows.
    static qv::LogCapture* const quiet = [] {
        qv::Log::SetEcho(false);
        return new qv::LogCapture;
    }();
    quiet->Clear();
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            EveryRecordIsFoundByItsKey<quelvar::GunConfig>(text);
            break;
        case 1:
            EveryRecordIsFoundByItsKey<quelvar::LocalizationTable>(text);
            break;
        default:
            ListsReadBackTheSame(text);
            break;
    }
    return 0;
}
