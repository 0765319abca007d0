/*
 * Seals the store's JSON text on each flush and opens it again on load, through the Encode and
 * Decode hooks that PrefsStore calls. The constructor must settle the folder identity, the key and
 * the key id before Open, because Decode compares against or uses all three. A failure on the way
 * ends in Refuse, after which neither hook runs. Encode may still change the folder id, when the
 * first flush finds that the folder has gained an identity file.
 */
#include "engine/prefs/EncryptedPrefs.h"

#include <sodium.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/prefs/DataFolder.h"

namespace qv {
namespace {

constexpr unsigned char MAGIC[EncryptedPrefs::MAGIC_BYTES] = {'Q', 'V', 'E', 'P'};
// BLAKE2b personalisations (16 bytes each): one for the key, one for its id.
constexpr unsigned char KEY_PERSONAL[crypto_generichash_blake2b_PERSONALBYTES + 1] = "quelvar.prefs.k1";
// Both texts fill the 16 bytes exactly; the extra array element holds the literal's closing zero.
// Changing either one changes the key ids, so existing files would be reported as written with
// another cipher key.
constexpr unsigned char KEY_ID_PERSONAL[crypto_generichash_blake2b_PERSONALBYTES + 1] = "quelvar.prefs.id";

// The header gives these sizes as plain numbers. Were libsodium's different, the offsets and the
// buffer size in Encode would be wrong, so a mismatch stops the build.
static_assert(EncryptedPrefs::NONCE_BYTES == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(EncryptedPrefs::TAG_BYTES == crypto_aead_xchacha20poly1305_ietf_ABYTES);

unsigned HexValue(char c) {
    return c <= '9' ? static_cast<unsigned>(c - '0') : static_cast<unsigned>(c - 'a' + 10);
}

// A bare file name has an empty parent path, which stands for the current folder.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

}  // namespace

EncryptedPrefs::EncryptedPrefs(const std::filesystem::path& file, std::string_view cipherKey)
    : PrefsStore(file, "[EncryptedPrefs]") {
    if (!IsValidCipherKey(cipherKey)) {
        std::string message = "the cipher key must be " + std::to_string(CIPHER_KEY_LENGTH) +
                              " letters A-Z, not " + std::to_string(cipherKey.size()) + " characters" +
                              (cipherKey.size() == CIPHER_KEY_LENGTH ? " of other kinds" : "") + "; " +
                              file.string() + " is not opened";
        Log::Error(LogTag() + " " + message);
        Refuse(LoadStatus::KeyRejected, std::move(message));
        return;
    }
    identityFile = DataFolder::IdentityFile(FolderOf(file));
    StoredIdResult identity = StoredId::Load(identityFile);
    if (identity.kind == StoredIdResult::Kind::Missing) {
        // A new folder (or one from before folders had identities): the id is
        // kept with the first flush. A bound store already here is foreign.
        identity.id = StoredId::Fresh();
        identityPending = true;
    }
    // Without a known identity Decode would take a sound bound file for a foreign one and have it
    // moved aside, so the store refuses instead.
    if (identity.kind == StoredIdResult::Kind::Failed || identity.id.empty()) {
        std::string message = "the data folder's identity cannot be established (" + identity.error + "); " +
                              file.string() + " is left untouched and nothing is saved this run";
        Log::Error(LogTag() + " " + message);
        Refuse(LoadStatus::ReadFailed, std::move(message));
        return;
    }
    AdoptIdentity(identity.id);
    if (sodium_init() < 0) {
        std::string message = "libsodium could not start; " + file.string() + " is not opened";
        Log::Error(LogTag() + " " + message);
        Refuse(LoadStatus::KeyRejected, std::move(message));
        return;
    }
    static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);
    crypto_generichash_blake2b_salt_personal(key.data(), key.size(),
                                             reinterpret_cast<const unsigned char*>(cipherKey.data()),
                                             cipherKey.size(), nullptr, 0, nullptr, KEY_PERSONAL);
    // Hashes the derived key, not the setting, so it has to follow the call above.
    crypto_generichash_blake2b_salt_personal(keyId.data(), keyId.size(), key.data(), key.size(), nullptr, 0,
                                             nullptr, KEY_ID_PERSONAL);
    Open();
}

// The flush has to come first, because it seals with the key that the next line wipes. A plain
// memset on a dying object could be optimised away; sodium_memzero is not.
EncryptedPrefs::~EncryptedPrefs() {
    FlushOnClose();
    sodium_memzero(key.data(), key.size());
}

// Turns two digits into one byte: "3f" becomes 3 << 4 | 15 = 63. The id must hold at least 32
// digits, 0-9 or a-f, as nothing is checked here.
void EncryptedPrefs::AdoptIdentity(const std::string& id) {
    identityText = id;
    for (std::size_t i = 0; i < FOLDER_ID_BYTES; ++i) {
        folderId[i] = static_cast<unsigned char>(HexValue(id[2 * i]) << 4 | HexValue(id[2 * i + 1]));
    }
}

bool EncryptedPrefs::IsValidCipherKey(std::string_view cipherKey) {
    if (cipherKey.size() != CIPHER_KEY_LENGTH) return false;
    for (char c : cipherKey) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

EncryptedPrefs EncryptedPrefs::InUserDataFolder(std::string_view cipherKey) {
    return EncryptedPrefs(Paths::UserDataFolder() / DEFAULT_FILE_NAME, cipherKey);
}

bool EncryptedPrefs::Encode(const std::string& text, std::string& bytes, std::string& error) {
    // The identity must be on disk before a file is bound to it; otherwise the next run would draw
    // another id and find its own file foreign. A failure here fails the flush, and the flag stays
    // set so that the next flush tries again.
    if (identityPending) {
        // Another store of the folder may have written one meanwhile: it is
        // adopted, never replaced (nothing of ours is bound to the fresh one yet).
        StoredIdResult current = StoredId::Load(identityFile);
        if (current.kind == StoredIdResult::Kind::Loaded) {
            AdoptIdentity(current.id);
        } else if (current.kind == StoredIdResult::Kind::Failed) {
            error = current.error;
            return false;
        } else if (!StoredId::Store(identityFile, identityText, error)) {
            return false;
        }
        identityPending = false;
    }
    // 100 bytes of text need 70 more: 30 for the header, 24 for the nonce and 16 for the tag, 170
    // in all.
    bytes.assign(OVERHEAD_BYTES + text.size(), '\0');
    unsigned char* out = Bytes(bytes);
    std::memcpy(out, MAGIC, MAGIC_BYTES);
    out[MAGIC_BYTES] = static_cast<unsigned char>(FORMAT_VERSION & 0xFF);
    out[MAGIC_BYTES + 1] = static_cast<unsigned char>(FORMAT_VERSION >> 8);
    std::memcpy(out + MAGIC_BYTES + 2, keyId.data(), KEY_ID_BYTES);
    std::memcpy(out + UNBOUND_HEADER_BYTES, folderId.data(), FOLDER_ID_BYTES);
    unsigned char* nonce = out + HEADER_BYTES;
    randombytes_buf(nonce, NONCE_BYTES);
    unsigned long long sealed = 0;
    // The header goes in as additional data, so it must be complete before this call.
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + NONCE_BYTES, &sealed, Bytes(text), text.size(), out,
                                               HEADER_BYTES, nullptr, nonce, key.data());
    bytes.resize(HEADER_BYTES + NONCE_BYTES + static_cast<std::size_t>(sealed));
    return true;
}

PrefsStore::Decoded EncryptedPrefs::Decode(const std::string& bytes, std::string& text, std::string& error) {
    const unsigned char* in = Bytes(bytes);
    if (bytes.size() < MAGIC_BYTES + 2 || std::memcmp(in, MAGIC, MAGIC_BYTES) != 0) {
        error = bytes.size() < MAGIC_BYTES + 2 ? "too short: " + std::to_string(bytes.size()) + " bytes"
                                               : "not an encrypted preference file";
        return Decoded::Damaged;
    }
    const unsigned version = in[MAGIC_BYTES] | (unsigned{in[MAGIC_BYTES + 1]} << 8);
    if (version != FORMAT_VERSION && version != UNBOUND_FORMAT_VERSION) {
        error = "unsupported format version " + std::to_string(version);
        return Decoded::Damaged;
    }
    const std::size_t header = version == FORMAT_VERSION ? HEADER_BYTES : UNBOUND_HEADER_BYTES;
    // The shortest possible file, with an empty text, is 70 bytes in version 2 and 54 in version
    // 1. This check also keeps the size subtractions below from wrapping around.
    if (bytes.size() < header + NONCE_BYTES + TAG_BYTES) {
        error = "too short: " + std::to_string(bytes.size()) + " bytes";
        return Decoded::Damaged;
    }
    // Compared before decryption, since a wrong key would otherwise fail authentication and look
    // like damage. OtherKey leaves the file in place, while Damaged has it moved aside.
    if (sodium_memcmp(in + MAGIC_BYTES + 2, keyId.data(), KEY_ID_BYTES) != 0) {
        error = "written with another cipher key";
        return Decoded::OtherKey;
    }
    const unsigned char* nonce = in + header;
    const unsigned char* sealed = nonce + NONCE_BYTES;
    const std::size_t sealedBytes = bytes.size() - header - NONCE_BYTES;
    text.assign(sealedBytes - TAG_BYTES, '\0');
    unsigned long long opened = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(Bytes(text), &opened, nullptr, sealed, sealedBytes, in, header,
                                                   nonce, key.data()) != 0) {
        text.clear();
        error = "failed authentication: altered or truncated";
        return Decoded::Damaged;
    }
    text.resize(static_cast<std::size_t>(opened));
    // Checked once the header is known to be genuine: only then is a
    // different folder id a copy from elsewhere rather than a flipped byte.
    if (version == FORMAT_VERSION &&
        sodium_memcmp(in + UNBOUND_HEADER_BYTES, folderId.data(), FOLDER_ID_BYTES) != 0) {
        text.clear();
        error = "sealed in another data folder";
        return Decoded::Foreign;
    }
    return Decoded::Ok;
}

}  // namespace qv
