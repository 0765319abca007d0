// The program the fsync-order test runs under the recording shim: it makes
// every kind of durable write the game makes, in one data folder:
//   1. the device id (StoredId);
//   2. an encrypted store flushed three times: the first flush also writes
//      the folder identity and keeps no backup, the second keeps the backup
//      as a hard link, the third (hard links off) as a fsynced copy;
//   3. a plain store flushed twice.
// Usage: quelvar_fsync_probe <folder>. Exit 0 when every write reported success.
#include <cstdio>
#include <filesystem>

#include "engine/prefs/DurableFile.h"
#include "engine/prefs/EncryptedPrefs.h"
#include "engine/prefs/PlainPrefs.h"
#include "engine/prefs/StoredId.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (qv::LoadOrCreateDeviceId(folder).empty()) return 1;
    bool ok = true;
    {
        qv::EncryptedPrefs store(folder / "prefs.secure", "QUELVARPROBECIPHERKEYAAA");
        for (int generation = 1; generation <= 3; ++generation) {
            if (generation == 3) qv::DurableFile::UseHardLinks(false);
            store.SetInt("generation", generation);
            ok = store.Flush() && ok;
        }
        qv::DurableFile::UseHardLinks(true);
    }
    {
        qv::PlainPrefs store(folder / "prefs.json");
        for (int generation = 1; generation <= 2; ++generation) {
            store.SetInt("generation", generation);
            ok = store.Flush() && ok;
        }
    }
    return ok ? 0 : 1;
}
