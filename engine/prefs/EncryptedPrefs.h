#pragma once
// The encrypted preference store: the same API and the same durability rules
// as the plain store (see PrefsStore.h), but the file is sealed with libsodium's
// XChaCha20-Poly1305 (IETF) AEAD under a key derived from the game's 24-character
// cipher-key setting. This hides the values from casual editing; it is not
// security (the key ships with the game), and the game server stays the
// authority on what it accepts.
//
// File layout (all integers little-endian):
//   offset  0  magic "QVEP"                   | the header, 30 bytes: the AEAD's
//   offset  4  format version, uint16 (2)     | additional data, so it is
//   offset  6  key id, 8 bytes                | authenticated too
//   offset 14  folder id, 16 bytes            |
//   offset 30  nonce, 24 random bytes, fresh for every write
//   offset 54  ciphertext of the store's JSON text, then the 16-byte tag
// The key is BLAKE2b-256 of the cipher key with a fixed personalisation; the key
// id is BLAKE2b-64 of the key with another one, so a file sealed under another
// cipher key is told apart from a damaged one (and left alone: see PrefsStore.h).
// The folder id is the identity of the data folder the file was written in
// (DataFolder::Identity), so a file copied in from another folder is told
// apart too (set aside as foreign; the backup is used). Any other change to any
// byte (header, nonce, ciphertext, tag) fails authentication and the file is
// set aside as damaged. Version 1 files (a 14-byte header without the folder
// id) are still read; the next flush writes version 2.
//
// A cipher key that is not exactly 24 letters A-Z is refused: the store logs an
// error, reports LoadStatus::KeyRejected, reads nothing, keeps changes in memory
// only and never writes, so the player's file on disk stays as it was.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace qv {

class EncryptedPrefs final : public PrefsStore {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "prefs.secure";
    static constexpr std::size_t CIPHER_KEY_LENGTH = 24;
    static constexpr uint16_t FORMAT_VERSION = 2;
    static constexpr uint16_t UNBOUND_FORMAT_VERSION = 1;  // read, never written
    static constexpr std::size_t MAGIC_BYTES = 4;
    static constexpr std::size_t KEY_ID_BYTES = 8;
    static constexpr std::size_t FOLDER_ID_BYTES = 16;
    static constexpr std::size_t UNBOUND_HEADER_BYTES = MAGIC_BYTES + 2 + KEY_ID_BYTES;       // 14
    static constexpr std::size_t HEADER_BYTES = UNBOUND_HEADER_BYTES + FOLDER_ID_BYTES;  // 30
    static constexpr std::size_t NONCE_BYTES = 24;
    static constexpr std::size_t TAG_BYTES = 16;
    static constexpr std::size_t OVERHEAD_BYTES = HEADER_BYTES + NONCE_BYTES + TAG_BYTES;

    // Opens the store in the file, bound to the identity of the folder it is in.
    EncryptedPrefs(const std::filesystem::path& file, std::string_view cipherKey);
    ~EncryptedPrefs() override;

    // Exactly CIPHER_KEY_LENGTH upper-case ASCII letters.
    static bool IsValidCipherKey(std::string_view cipherKey);

    // The store in the user data folder: Paths::UserDataFolder() / "prefs.secure".
    static EncryptedPrefs InUserDataFolder(std::string_view cipherKey);

private:
    bool Encode(const std::string& text, std::string& bytes, std::string& error) override;
    Decoded Decode(const std::string& bytes, std::string& text, std::string& error) override;
    void AdoptIdentity(const std::string& id);  // 32 hex digits (StoredId::LooksLikeId)

    std::array<unsigned char, 32> key{};
    std::array<unsigned char, KEY_ID_BYTES> keyId{};
    std::array<unsigned char, FOLDER_ID_BYTES> folderId{};
    std::filesystem::path identityFile;
    std::string identityText;
    bool identityPending = false;  // the folder has no identity file yet: written by the first flush
};

}  // namespace qv
