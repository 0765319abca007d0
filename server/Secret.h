#pragma once
// Per-account secrets. The server stores only a hash of each secret, so a copy of
// the database does not let anyone write accounts; the client gets the secret once,
// at sign-in.
#include <string>
#include <string_view>

namespace qserver {

// 128 random bits as 32 lower-case hex digits.
std::string NewSecret();
// The stored form of a secret (BLAKE2b-256, hex). Empty text hashes to the empty
// string, which matches no account.
std::string HashSecret(std::string_view secret);

}  // namespace qserver
