#pragma once
// The encrypted preference store: the same API and the same durability rules
// as the plain store (see PrefsStore.h), but the file is sealed with libsodium's
// XChaCha20-Poly1305 (IETF) AEAD under a key derived from the game's 24-character
// cipher-key setting. This hides the values from casual editing; it is not
// security (the key ships with the game), and the game server stays the
// authority on what it accepts.
//
// File layout (all integers little-endian):
//   offset  0  magic "QVEP"                   | the header, 14 bytes: the AEAD's
//   offset  4  format version, uint16 (1)     | additional data, so it is
//   offset  6  key id, 8 bytes                | authenticated too
//   offset 14  nonce, 24 random bytes, fresh for every write
//   offset 38  ciphertext of the store's JSON text, then the 16-byte tag
// The key is BLAKE2b-256 of the cipher key with a fixed personalisation; the key
// id is BLAKE2b-64 of the key with another one, so a file sealed under another
// cipher key is told apart from a damaged one. Any change to any byte (header,
// nonce, ciphertext, tag) fails authentication and the file is set aside.
//
// A cipher key that is not 24 characters is refused: the store logs an error,
// reports LoadStatus::KeyRejected, reads nothing, keeps changes in memory only
// and never writes, so the player's file on disk stays as it was.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace qv {

class EncryptedPrefs final : public PrefsStore {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "prefs.secure";
    static constexpr std::size_t CIPHER_KEY_LENGTH = 24;
    static constexpr uint16_t FORMAT_VERSION = 1;
    static constexpr std::size_t MAGIC_BYTES = 4;
    static constexpr std::size_t KEY_ID_BYTES = 8;
    static constexpr std::size_t HEADER_BYTES = MAGIC_BYTES + 2 + KEY_ID_BYTES;  // 14
    static constexpr std::size_t NONCE_BYTES = 24;
    static constexpr std::size_t TAG_BYTES = 16;
    static constexpr std::size_t OVERHEAD_BYTES = HEADER_BYTES + NONCE_BYTES + TAG_BYTES;

    EncryptedPrefs(const std::filesystem::path& file, std::string_view cipherKey);
    ~EncryptedPrefs() override;

    // The store in the user data folder: Paths::UserDataFolder() / "prefs.secure".
    static EncryptedPrefs InUserDataFolder(std::string_view cipherKey);

private:
    bool Encode(const std::string& text, std::string& bytes, std::string& error) override;
    bool Decode(const std::string& bytes, std::string& text, std::string& error) override;

    std::array<unsigned char, 32> key{};
    std::array<unsigned char, KEY_ID_BYTES> keyId{};
};

}  // namespace qv
