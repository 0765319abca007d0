#pragma once
// The interface texts: one row per text identifier, one column per language.
// Rows are keyed by the identifier and stored in ordinal (byte) order.
#include <string>
#include <string_view>
#include <tuple>

#include "game/base/RecordLayout.h"
#include "game/tables/VQDataTable.h"
#include "game/tables/VQLocale.h"

namespace quelvar {

struct LocalizationTableRecord {
    std::string id;
    std::string US;
    std::string ID;
    std::string BR;
    std::string ES;
    std::string TH;
    std::string FR;
    std::string RU;
    std::string VN;
};

template <>
struct RecordLayout<LocalizationTableRecord> {
    using R = LocalizationTableRecord;
    static constexpr auto FIELDS =
        std::make_tuple(RecordField<R, std::string>{"id", &R::id}, RecordField<R, std::string>{"US", &R::US},
                        RecordField<R, std::string>{"ID", &R::ID}, RecordField<R, std::string>{"BR", &R::BR},
                        RecordField<R, std::string>{"ES", &R::ES}, RecordField<R, std::string>{"TH", &R::TH},
                        RecordField<R, std::string>{"FR", &R::FR}, RecordField<R, std::string>{"RU", &R::RU},
                        RecordField<R, std::string>{"VN", &R::VN});
};

class LocalizationTable : public VQDataTable<LocalizationTableRecord> {
public:
    // The text's column for `locale`; the empty string when the record is
    // missing or the locale is none of the eight. The reference stays valid
    // as long as the table.
    const std::string& GetString(std::string_view id, VQLocale locale) const {
        static const std::string EMPTY;
        static constexpr std::string LocalizationTableRecord::*COLUMNS[] = {
            &LocalizationTableRecord::US, &LocalizationTableRecord::ID, &LocalizationTableRecord::BR,
            &LocalizationTableRecord::ES, &LocalizationTableRecord::TH, &LocalizationTableRecord::FR,
            &LocalizationTableRecord::RU, &LocalizationTableRecord::VN};
        int column = static_cast<int>(locale);
        if (column < 0 || column >= static_cast<int>(std::size(COLUMNS))) return EMPTY;
        const LocalizationTableRecord* record = GetRecord(id);
        return record != nullptr ? record->*COLUMNS[column] : EMPTY;
    }
};

}  // namespace quelvar
