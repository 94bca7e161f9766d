// Secrets: random session tickets and identifiers, and the one-way hashes stored in their place.
#pragma once

#include <string>

namespace backend {

// 256 random bits as 64 hex characters, from OpenSSL's CSPRNG.
std::string new_session_ticket();
// 64 random bits as 16 upper-case hex characters: player, entity and group identifiers.
std::string new_identifier();
// SHA-256 as lower-case hex; what the database keeps instead of a ticket or device id.
std::string sha256_hex(const std::string& text);

}  // namespace backend
