// class/secrets.h — passwords, tokens and class codes, all through libsodium.
#pragma once

#include <string>
#include <string_view>

namespace classroom {

// Argon2id, libsodium's interactive limits; the result carries its own salt and parameters.
std::string hash_password(std::string_view password);
bool password_matches(std::string_view hash, std::string_view password);

// A fresh secret for a cookie or a device: `prefix` + 32 random bytes, URL-safe base64.
std::string random_token(std::string_view prefix = "");
// What the database keeps of a token: its BLAKE2b digest in hex, so a copy of the database
// gives no one a working token.
std::string token_digest(std::string_view token);
// Compares two secrets in time that does not depend on where they differ.
bool same_secret(std::string_view a, std::string_view b);

// Six characters of kCodeLetters, drawn uniformly.
inline constexpr std::string_view kCodeLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
std::string random_class_code();
// What a student typed, upper-cased, without spaces and dashes; empty when it cannot be a code.
std::string normalized_class_code(std::string_view typed);

}  // namespace classroom
