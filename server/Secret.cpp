/*
 * Makes random account secrets and the hashes stored for them, both as hex text, after
 * initialising libsodium on first use.
 */
#include "server/Secret.h"

#include <sodium.h>

#include <stdexcept>

namespace qserver {

namespace {
void EnsureSodium() {
    // sodium_init returns 1 when it was already initialised, so only a negative result is a
    // failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
    // sodium_bin2hex also writes a terminating NUL: 16 bytes need 33 characters, cut back to 32.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}
}  // namespace

std::string NewSecret() {
    EnsureSodium();
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string HashSecret(std::string_view secret) {
    if (secret.empty()) return {};
    EnsureSodium();
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    return Hex(digest, sizeof digest);
}

}  // namespace qserver
