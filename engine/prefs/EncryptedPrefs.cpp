#include "engine/prefs/EncryptedPrefs.h"

#include <sodium.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace qv {
namespace {

constexpr unsigned char MAGIC[EncryptedPrefs::MAGIC_BYTES] = {'Q', 'V', 'E', 'P'};
// BLAKE2b personalisations (16 bytes each): one for the key, one for its id.
constexpr unsigned char KEY_PERSONAL[crypto_generichash_blake2b_PERSONALBYTES + 1] = "quelvar.prefs.k1";
constexpr unsigned char KEY_ID_PERSONAL[crypto_generichash_blake2b_PERSONALBYTES + 1] = "quelvar.prefs.id";

static_assert(EncryptedPrefs::NONCE_BYTES == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(EncryptedPrefs::TAG_BYTES == crypto_aead_xchacha20poly1305_ietf_ABYTES);

const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

}  // namespace

EncryptedPrefs::EncryptedPrefs(const std::filesystem::path& file, std::string_view cipherKey)
    : PrefsStore(file, "[EncryptedPrefs]") {
    if (cipherKey.size() != CIPHER_KEY_LENGTH) {
        std::string message = "the cipher key must be " + std::to_string(CIPHER_KEY_LENGTH) +
                              " characters, not " + std::to_string(cipherKey.size()) + "; " + file.string() +
                              " is not opened";
        Log::Error(LogTag() + " " + message);
        Refuse(LoadStatus::KeyRejected, std::move(message));
        return;
    }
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
    crypto_generichash_blake2b_salt_personal(keyId.data(), keyId.size(), key.data(), key.size(), nullptr, 0,
                                             nullptr, KEY_ID_PERSONAL);
    Open();
}

EncryptedPrefs::~EncryptedPrefs() {
    FlushOnClose();
    sodium_memzero(key.data(), key.size());
}

EncryptedPrefs EncryptedPrefs::InUserDataFolder(std::string_view cipherKey) {
    return EncryptedPrefs(Paths::UserDataFolder() / DEFAULT_FILE_NAME, cipherKey);
}

bool EncryptedPrefs::Encode(const std::string& text, std::string& bytes, std::string&) {
    bytes.assign(OVERHEAD_BYTES + text.size(), '\0');
    unsigned char* out = Bytes(bytes);
    std::memcpy(out, MAGIC, MAGIC_BYTES);
    out[MAGIC_BYTES] = static_cast<unsigned char>(FORMAT_VERSION & 0xFF);
    out[MAGIC_BYTES + 1] = static_cast<unsigned char>(FORMAT_VERSION >> 8);
    std::memcpy(out + MAGIC_BYTES + 2, keyId.data(), KEY_ID_BYTES);
    unsigned char* nonce = out + HEADER_BYTES;
    randombytes_buf(nonce, NONCE_BYTES);
    unsigned long long sealed = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + NONCE_BYTES, &sealed, Bytes(text), text.size(), out,
                                               HEADER_BYTES, nullptr, nonce, key.data());
    bytes.resize(HEADER_BYTES + NONCE_BYTES + static_cast<std::size_t>(sealed));
    return true;
}

bool EncryptedPrefs::Decode(const std::string& bytes, std::string& text, std::string& error) {
    if (bytes.size() < OVERHEAD_BYTES) {
        error = "too short: " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    const unsigned char* in = Bytes(bytes);
    if (std::memcmp(in, MAGIC, MAGIC_BYTES) != 0) {
        error = "not an encrypted preference file";
        return false;
    }
    unsigned version = in[MAGIC_BYTES] | (unsigned{in[MAGIC_BYTES + 1]} << 8);
    if (version != FORMAT_VERSION) {
        error = "unsupported format version " + std::to_string(version);
        return false;
    }
    if (sodium_memcmp(in + MAGIC_BYTES + 2, keyId.data(), KEY_ID_BYTES) != 0) {
        error = "written with another cipher key";
        return false;
    }
    const unsigned char* nonce = in + HEADER_BYTES;
    const unsigned char* sealed = nonce + NONCE_BYTES;
    const std::size_t sealedBytes = bytes.size() - HEADER_BYTES - NONCE_BYTES;
    text.assign(sealedBytes - TAG_BYTES, '\0');
    unsigned long long opened = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(Bytes(text), &opened, nullptr, sealed, sealedBytes, in,
                                                   HEADER_BYTES, nonce, key.data()) != 0) {
        text.clear();
        error = "failed authentication: altered or truncated";
        return false;
    }
    text.resize(static_cast<std::size_t>(opened));
    return true;
}

}  // namespace qv
