/*
 * Keeps typed values in memory and carries them to and from a versioned JSON document. Setters
 * pass through Put, which marks the store dirty only on a real change; Flush then runs Serialise,
 * the derived class's Encode and DurableFile::Write. Open goes the other way: it has TryLoad read
 * the main file, then the backup if needed, and settles the status. Two flags steer writing:
 * refused blocks it altogether, and fileIsGood decides whether the current file may become the
 * backup.
 */
#include "engine/prefs/PrefsStore.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/prefs/DurableFile.h"

namespace qv {
namespace {

constexpr int FORMAT_VERSION = 1;
// Preference files are small; anything larger than this is not one of ours.
constexpr std::size_t MAX_FILE_BYTES = 64u << 20;


using Json = nlohmann::json;

// Like ==, but tells -0.0f from 0.0f, so that storing either is a change.
template <class Value>
bool SameValue(const Value& a, const Value& b) {
    // An int 5 and a float 5.0f differ here, so a change of type counts as a change and gets
    // saved.
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a))
        return std::signbit(*x) == std::signbit(std::get<float>(b)) && *x == std::get<float>(b);
    return a == b;
}

// The JSON type alone tells TryLoad which type to restore. A whole float such as 2.0f is written
// as 2.0 and so comes back as a float, and 0.1f is written with enough digits to narrow to the
// same float again.
template <class Map>
std::string Serialise(const Map& values) {
    Json object = Json::object();
    for (const auto& entry : values) {
        Json& slot = object[entry.first];
        std::visit([&slot](const auto& held) { slot = held; }, entry.second);
    }
    Json document = {{"version", FORMAT_VERSION}, {"values", std::move(object)}};
    return document.dump();
}

}  // namespace

const char* ToString(LoadStatus status) {
    switch (status) {
        case LoadStatus::Ok:
            return "Ok";
        case LoadStatus::NewFile:
            return "NewFile";
        case LoadStatus::RecoveredFromBackup:
            return "RecoveredFromBackup";
        case LoadStatus::DamagedStartedEmpty:
            return "DamagedStartedEmpty";
        case LoadStatus::KeyRejected:
            return "KeyRejected";
        case LoadStatus::WrongKey:
            return "WrongKey";
        case LoadStatus::ReadFailed:
            return "ReadFailed";
    }
    return "?";
}

// These are the statuses the stores pass to Refuse; a new one given to it has to be added here
// too.
bool RefusesWrites(LoadStatus status) {
    return status == LoadStatus::KeyRejected || status == LoadStatus::WrongKey || status == LoadStatus::ReadFailed;
}

PrefsStore::PrefsStore(std::filesystem::path file, std::string logTag)
    : file(std::move(file)), logTag(std::move(logTag)) {}

PrefsStore::~PrefsStore() = default;

std::filesystem::path PrefsStore::BackupPath() const {
    std::filesystem::path backup = file;
    backup += ".bak";
    return backup;
}

// Has to be called from the derived destructor: once that has finished, the derived Encode that
// Flush calls is out of reach. A failure is only logged, and the unsaved changes are lost.
void PrefsStore::FlushOnClose() {
    if (dirty && !refused) Flush();
}

const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

// A value of another type counts as absent: after SetFloat("x", 1), GetInt("x", 7) returns 7. The
// other getters follow the same rule.
int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* value = Find(key);
    const int32_t* held = value != nullptr ? std::get_if<int32_t>(value) : nullptr;
    return held != nullptr ? *held : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* held = value != nullptr ? std::get_if<float>(value) : nullptr;
    return held != nullptr ? *held : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* held = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return held != nullptr ? *held : std::string(defaultValue);
}

bool PrefsStore::GetBool(std::string_view key, bool defaultValue) const {
    const Value* value = Find(key);
    const bool* held = value != nullptr ? std::get_if<bool>(value) : nullptr;
    return held != nullptr ? *held : defaultValue;
}

// Setters still work after a refusal: the value is kept for the getters, but Flush will not write
// it.
void PrefsStore::Put(std::string_view key, Value value) {
    if (!utf8::IsValid(key)) {
        Log::Error(logTag + " Refused a key that is not valid UTF-8");
        return;
    }
    auto found = values.find(key);
    if (found == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else if (SameValue(found->second, value)) {
        return;  // unchanged: nothing to flush
    } else {
        found->second = std::move(value);
    }
    dirty = true;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    // The JSON library writes NaN and infinity as null, which TryLoad rejects, so one such value
    // would make the whole file count as damaged on the next load.
    if (!std::isfinite(value)) {
        Log::Error(logTag + " Refused a value that is not a finite number for \"" + std::string(key) + "\"");
        return;
    }
    Put(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    // Serialising invalid UTF-8 throws, so one such string would make each later flush fail until
    // it was replaced.
    if (!utf8::IsValid(value)) {
        Log::Error(logTag + " Refused a value that is not valid UTF-8 for \"" + std::string(key) + "\"");
        return;
    }
    Put(key, std::string(value));
}

void PrefsStore::SetBool(std::string_view key, bool value) {
    Put(key, value);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) keys.push_back(entry.first);
    return keys;
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    if (found == values.end()) return;
    values.erase(found);
    dirty = true;
}

void PrefsStore::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    dirty = true;
}

// A refused store reports failure even when nothing has changed. When a step further down fails,
// dirty stays set, so a later call tries again.
bool PrefsStore::Flush() {
    if (refused) return false;
    if (!dirty) return true;
    std::string text;
    try {
        text = Serialise(values);
    } catch (const std::exception& e) {
        Log::Error(logTag + " Cannot serialise " + file.string() + ": " + e.what());
        return false;
    }
    std::string bytes;
    std::string error;
    if (!Encode(text, bytes, error)) {
        Log::Error(logTag + " Cannot encode " + file.string() + ": " + error);
        return false;
    }
    // Without a known good file no backup path is given, so an existing backup survives. After a
    // recovery from the backup, the first flush writes only the main file; the second turns that
    // file's content into the new backup. Otherwise a damaged file that could not be moved aside
    // would replace the one good copy.
    if (!DurableFile::Write(file, bytes, fileIsGood ? BackupPath() : std::filesystem::path(), error)) {
        Log::Error(logTag + " Flush failed, the file on disk is unchanged: " + error);
        return false;
    }
    dirty = false;
    fileIsGood = true;
    return true;
}

// Open does not reset refused, so calling it afterwards would not make the store writable again.
// Dropping the values makes the getters return their defaults.
void PrefsStore::Refuse(LoadStatus why, std::string message) {
    refused = true;
    status = why;
    statusMessage = std::move(message);
    values.clear();
    dirty = false;
}

// Checks one file, all or nothing: values is replaced only once each entry has passed, so after a
// failure it is as before. A missing file leaves reason unset.
PrefsStore::Attempt PrefsStore::TryLoad(const std::filesystem::path& path, std::string& reason) {
    FileReadResult read = DurableFile::Read(path, MAX_FILE_BYTES);
    if (read.kind == FileReadResult::Kind::Missing) return Attempt::Missing;
    if (read.kind == FileReadResult::Kind::Failed) {
        reason = read.error;
        return Attempt::Unreadable;
    }
    // An oversized file is known not to be a store and may be moved aside, unlike an unreadable
    // one, whose content is unknown and which must stay.
    if (read.kind == FileReadResult::Kind::TooLarge) {
        reason = read.error;
        return Attempt::Damaged;
    }
    std::string text;
    switch (Decode(read.bytes, text, reason)) {
        case Decoded::Ok:
            break;
        case Decoded::Damaged:
            return Attempt::Damaged;
        case Decoded::OtherKey:
            return Attempt::OtherKey;
        case Decoded::Foreign:
            return Attempt::Foreign;
    }
    if (!JsonDepthWithin(text)) {
        reason = "nested too deeply";
        return Attempt::Damaged;
    }
    Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        reason = "not valid JSON";
        return Attempt::Damaged;
    }
    auto version = document.is_object() ? document.find("version") : document.end();
    auto stored = document.is_object() ? document.find("values") : document.end();
    if (version == document.end() || stored == document.end() || !stored->is_object()) {
        reason = "not a preference document";
        return Attempt::Damaged;
    }
    if (!version->is_number_integer() || version->get<int64_t>() != FORMAT_VERSION) {
        reason = "unsupported format version " + version->dump();
        return Attempt::Damaged;
    }
    std::map<std::string, Value, std::less<>> loaded;
    for (const auto& [key, value] : stored->items()) {
        if (value.is_boolean()) {
            loaded.emplace(key, value.get<bool>());
        } else if (value.is_number_integer()) {
            // The parser holds non-negative integers as unsigned, so each sign is compared in its
            // own type. Read as int64_t, 18446744073709551615 would become -1 and pass; here it is
            // refused, as is 2147483648, while -2147483648 fits.
            bool fits = value.is_number_unsigned()
                            ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                            : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                  value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (!fits) {
                reason = "an integer out of range";
                return Attempt::Damaged;
            }
            loaded.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
        } else if (value.is_number_float()) {
            double number = value.get<double>();
            // Converting a double beyond the float range is undefined, so 1e39 is refused before
            // the cast. The negated test would also catch NaN.
            if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
                reason = "a number out of range";
                return Attempt::Damaged;
            }
            loaded.emplace(key, static_cast<float>(number));
        } else if (value.is_string()) {
            loaded.emplace(key, value.get<std::string>());
        } else {
            reason = "a value of an unsupported type";
            return Attempt::Damaged;
        }
    }
    values = std::move(loaded);
    return Attempt::Loaded;
}

// Must run in the derived constructor's body, when its Decode can be called and what that needs is
// set up. The backup is tried only if the main file is missing, damaged or foreign. dirty stays
// false, so a recovery writes nothing until a value changes.
void PrefsStore::Open() {
    values.clear();
    dirty = false;
    fileIsGood = false;
    const std::filesystem::path backup = BackupPath();

    // Moves a damaged or foreign file aside and says what happened to it.
    auto setAside = [](const std::filesystem::path& path, Attempt what, const std::string& reason) {
        std::string error;
        const bool foreign = what == Attempt::Foreign;
        auto moved = DurableFile::MoveAside(path, error, foreign ? "foreign" : "damaged");
        std::string text = path.string() + (foreign ? " belongs to another data folder (" : " is damaged (") +
                           reason + ")";
        if (moved) return text + " and was moved aside to " + moved->filename().string();
        return text + " and could not be moved aside (" + error + ")";
    };
    // Files that are not damage stay exactly as they are, and so does
    // everything else: the store neither reads nor writes this run.
    auto leaveAlone = [this](const std::filesystem::path& path, Attempt what, const std::string& reason,
                             const std::string& before) {
        std::string text = before + path.string() +
                           (what == Attempt::OtherKey ? " was written under another cipher key"
                                                      : " cannot be read (" + reason + ")") +
                           "; it is left untouched and nothing is saved this run";
        Log::Error(LogTag() + " " + text);
        Refuse(what == Attempt::OtherKey ? LoadStatus::WrongKey : LoadStatus::ReadFailed, std::move(text));
    };
    auto setAsideOrLeave = [](Attempt what) { return what == Attempt::Damaged || what == Attempt::Foreign; };

    std::string reason;
    Attempt main = TryLoad(file, reason);
    if (main == Attempt::Loaded) {
        fileIsGood = true;
        status = LoadStatus::Ok;
        statusMessage = "loaded " + file.string();
        return;
    }
    // The main file may hold good data newer than the backup, so the backup is not even tried:
    // loading it would let a later flush replace that file.
    if (main == Attempt::OtherKey || main == Attempt::Unreadable) {
        leaveAlone(file, main, reason, "");
        return;
    }
    std::string report = setAsideOrLeave(main) ? setAside(file, main, reason) : file.string() + " is missing";

    std::string backupReason;
    Attempt fallback = TryLoad(backup, backupReason);
    // Both must be missing for a new file. A missing main file with a damaged backup goes on to
    // DamagedStartedEmpty.
    if (main == Attempt::Missing && fallback == Attempt::Missing) {
        status = LoadStatus::NewFile;
        statusMessage = "no file yet at " + file.string();
        return;
    }
    // A damaged main file may already have been moved aside by now, but the backup may still hold
    // the player's values, so the store refuses rather than starting empty.
    if (fallback == Attempt::OtherKey || fallback == Attempt::Unreadable) {
        leaveAlone(backup, fallback, backupReason, report + "; the backup ");
        return;
    }
    if (fallback == Attempt::Loaded) {
        status = LoadStatus::RecoveredFromBackup;
        statusMessage = report + "; loaded the backup " + backup.filename().string();
    } else {
        values.clear();
        status = LoadStatus::DamagedStartedEmpty;
        statusMessage = report + "; " +
                        (setAsideOrLeave(fallback) ? "the backup " + setAside(backup, fallback, backupReason)
                                                   : std::string("there is no backup")) +
                        "; started empty";
    }
    // A missing file with a good backup lost nothing (an earlier run recovered
    // and did not flush since); anything damaged is an error, reported once.
    if (main == Attempt::Missing && fallback == Attempt::Loaded) {
        Log::Message(logTag + " " + statusMessage);
    } else {
        Log::Error(logTag + " " + statusMessage);
    }
}

}  // namespace qv
