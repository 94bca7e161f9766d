// Secrets: random session tickets and identifiers, and the one-way hashes stored in their place.
#include "secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace backend {
namespace {

// Draws random bytes from OpenSSL or hashes text with SHA-256, and writes both as hex through one
// shared helper. The caller passes the digit set, which decides between lower and upper case.
std::string to_hex(const unsigned char* data, std::size_t size, const char* digits) {
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: byte 0xAF gives digits[10], then digits[15].
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0F]);
    }
    return out;
}

std::string random_hex(std::size_t bytes, const char* digits) {
    std::vector<unsigned char> buffer(bytes);
    // Throwing here keeps a buffer without random content from becoming a ticket or identifier.
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
        throw std::runtime_error("random source failed");
    return to_hex(buffer.data(), buffer.size(), digits);
}

}  // namespace

std::string new_session_ticket() {
    return random_hex(32, "0123456789abcdef");
}

std::string new_identifier() {
    return random_hex(8, "0123456789ABCDEF");
}

std::string sha256_hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Sets size to 32 for SHA-256, so the result has 64 characters.
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("hash failed");
    return to_hex(digest, size, "0123456789abcdef");
}

}  // namespace backend
