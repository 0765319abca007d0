# Every fuzz harness, one call each (see cmake/QuelvarFuzz.cmake).
quelvar_fuzzer(automation_command
  SOURCES fuzz/AutomationCommandFuzz.cpp engine/platform/headless/AutomationCommand.cpp
  LIBS fuzz_core)
quelvar_fuzzer(profile_decoder
  SOURCES fuzz/ProfileDecoderFuzz.cpp game/profile/ProfileJson.cpp game/profile/PlayerDataSave.cpp
          game/profile/PlayerData.cpp game/profile/UserRanking.cpp
  LIBS fuzz_prefs)
quelvar_fuzzer(table_reader
  SOURCES fuzz/TableReaderFuzz.cpp game/tables/ListSyntax.cpp
  LIBS fuzz_core)
quelvar_fuzzer(prefs_file
  SOURCES fuzz/PrefsFileFuzz.cpp
  LIBS fuzz_prefs
  RUNS 10000)
quelvar_fuzzer(settings_file
  SOURCES fuzz/SettingsFileFuzz.cpp game/base/Settings.cpp
  LIBS fuzz_prefs)
quelvar_fuzzer(reply_decoder
  SOURCES fuzz/ReplyDecoderFuzz.cpp game/net/GameJSON.cpp game/profile/ProfileJson.cpp game/profile/PlayerDataSave.cpp
          game/profile/PlayerData.cpp game/profile/UserRanking.cpp
  LIBS fuzz_prefs
  RUNS 100000)
