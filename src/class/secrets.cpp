/*
 * Makes and checks passwords, tokens and class codes. The functions that call libsodium run ready
 * first, and no secret is kept here between calls: what was made is handed back in by the caller
 * for comparison.
 */
#include "class/secrets.h"

#include <sodium.h>

#include <cctype>
#include <stdexcept>
#include <vector>

namespace classroom {

namespace {

void ready() {
    // The static runs sodium_init once even when several threads arrive together; 1 means it was
    // already started, so a negative result is the failure.
    static const int started = sodium_init();
    if (started < 0) throw std::runtime_error("libsodium could not start");
}

}  // namespace

std::string hash_password(std::string_view password) {
    ready();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool password_matches(std::string_view hash, std::string_view password) {
    ready();
    // A string_view need not end in a zero byte, which the C call relies on.
    const std::string stored(hash);
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

std::string random_token(std::string_view prefix) {
    ready();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 bytes give 43 characters, plus the closing zero.
    char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return std::string(prefix) + text;
}

std::string token_digest(std::string_view token) {
    ready();
    unsigned char digest[crypto_generichash_BYTES];
    // With no key or salt, equal tokens give equal digests, so a digest can be looked up.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

bool same_secret(std::string_view a, std::string_view b) {
    ready();
    // sodium_memcmp reads the same number of bytes from both sides, so the lengths must agree
    // first.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string random_class_code() {
    ready();
    std::string code;
    for (int i = 0; i < 6; ++i) code += kCodeLetters[randombytes_uniform(static_cast<std::uint32_t>(kCodeLetters.size()))];
    return code;
}

std::string normalized_class_code(std::string_view typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // One character outside the set spoils the whole code: "abc-23d" becomes "ABC23D", but
        // "abc-10d" gives "".
        if (kCodeLetters.find(upper) == std::string_view::npos) return "";
        code += upper;
    }
    return code.size() == 6 ? code : "";
}

}  // namespace classroom
