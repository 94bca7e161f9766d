// Triple-DES save cipher through OpenSSL's EVP interface.
#include "state/save_cipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Turns save text into Base64 cipher text and back, with failures returned as messages in the
// result. The key is derived once, when a SaveCipher is made, and is only read afterwards by both
// directions. Encrypt pads and enciphers the bytes, then encodes them; Decrypt drops whitespace,
// checks and decodes the Base64, deciphers, and tests the outcome for UTF-8. Both share one
// routine that cuts long input into parts for several threads. Bad padding and the UTF-8 test are
// the signs by which Decrypt notices a wrong passphrase.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

bool IsBase64Char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Goes one sequence at a time: the lead byte tells how many continuation bytes follow, each of
// which adds six bits to the code point. C3 A9 gives 0x03 shifted by six plus 0x29, that is 0xE9.
// Empty text passes.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else
            return false;
        for (size_t k = 1; k <= n; ++k) {
            // A sequence cut short by the end of the text fails here, before s[i + k] would be
            // read past the view.
            if (i + k >= s.size()) return false;
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // These have a well-formed bit pattern but are still not UTF-8: overlong forms, surrogates
        // and values past U+10FFFF. C0 AF decodes to 0x2F, which fits one byte, so it is refused.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += n + 1;
    }
    return true;
}

SaveCipherResult Failure(std::string message) {
    return SaveCipherResult{false, {}, std::move(message)};
}

// Runs two-key Triple-DES EDE in ECB mode over one part of the text, with PKCS#7 padding when it
// is the last part. Writes at `out` and returns the number of bytes written, or -1.
long RunPart(const unsigned char* key, bool encrypt, bool last, const unsigned char* in, size_t len,
             unsigned char* out) {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return -1;
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1)
        return -1;
    // EVP pads by default. An inner part must come out as long as it went in; with padding on,
    // deciphering would hold back its last block and look for padding there.
    if (!last) EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    int written = 0;
    if (len > 0 && EVP_CipherUpdate(ctx.get(), out, &written, in, static_cast<int>(len)) != 1) return -1;
    long total = written;
    if (EVP_CipherFinal_ex(ctx.get(), out + total, &written) != 1) return -1;
    return total + written;
}

// Texts of at least this size per thread are split between threads.
constexpr size_t kBytesPerThread = size_t{1} << 20;
constexpr unsigned kMostThreads = 8;

// The whole text. ECB treats every 8-byte block on its own, so a long text (a very large save)
// is cut into whole blocks enciphered side by side; only the last part is padded.
bool RunCipher(const unsigned char* key, bool encrypt, const unsigned char* in, size_t len,
               std::vector<unsigned char>& out) {
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t parts = std::clamp<size_t>(len / kBytesPerThread, 1, std::min<size_t>(kMostThreads, cores));
    // Rounding down to a multiple of 8 puts each cut on a block boundary, and the last part takes
    // the rest. On three or more cores 3,500,000 bytes make 3 parts: two of 1,166,664 and a last
    // one of 1,166,672.
    const size_t partLen = parts == 1 ? len : len / parts / 8 * 8;
    // Sized before any thread starts, because the workers hold pointers into it; the spare room
    // takes the padding of up to 8 bytes.
    out.resize(len + 16);
    std::vector<long> written(parts, -1);
    std::vector<std::thread> workers;
    for (size_t i = 0; i + 1 < parts; ++i)
        workers.emplace_back([&, i] {
            written[i] = RunPart(key, encrypt, false, in + i * partLen, partLen, out.data() + i * partLen);
        });
    const size_t lastStart = (parts - 1) * partLen;
    written[parts - 1] = RunPart(key, encrypt, true, in + lastStart, len - lastStart, out.data() + lastStart);
    // Joined before any result is judged, even when the last part failed: the workers still use
    // these locals and the caller's buffers.
    for (auto& w : workers) w.join();
    for (size_t i = 0; i + 1 < parts; ++i)
        if (written[i] != static_cast<long>(partLen)) return false;
    if (written[parts - 1] < 0) return false;
    out.resize(lastStart + static_cast<size_t>(written[parts - 1]));
    return true;
}

}  // namespace

std::string SaveCipher::ConfiguredPassphrase() {
    const char* env = std::getenv("WAYFARER_SAVE_PASSPHRASE");
    if (env != nullptr && *env != '\0') return env;
    return kDefaultPassphrase;
}

SaveCipher::SaveCipher(std::string passphrase) {
    unsigned int len = 0;
    unsigned char digest[EVP_MAX_MD_SIZE];
    if (EVP_Digest(passphrase.data(), passphrase.size(), digest, &len, EVP_md5(), nullptr) != 1 ||
        len != 16) {
        std::memset(key_, 0, sizeof key_);
    } else {
        std::memcpy(key_, digest, sizeof key_);
    }
    // Unlike a plain memset, this wipe is not dropped by the compiler as a store nobody reads.
    OPENSSL_cleanse(passphrase.data(), passphrase.size());
}

SaveCipherResult SaveCipher::Encrypt(std::string_view plainText) const {
    std::vector<unsigned char> cipher;
    if (!RunCipher(key_, true, reinterpret_cast<const unsigned char*>(plainText.data()), plainText.size(),
                   cipher)) {
        return Failure("the save cipher is not available in this OpenSSL build");
    }
    std::string out(4 * ((cipher.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), cipher.data(),
                                  static_cast<int>(cipher.size()));
    out.resize(static_cast<size_t>(n));
    return SaveCipherResult{true, std::move(out), {}};
}

SaveCipherResult SaveCipher::Decrypt(std::string_view base64Text) const {
    std::string compact;
    compact.reserve(base64Text.size());
    for (const char ch : base64Text) {
        if (!IsSpace(static_cast<unsigned char>(ch))) compact.push_back(ch);
    }
    if (compact.empty()) return Failure("the file is empty");
    if (compact.size() % 4 != 0)
        return Failure("the file is not Base64 text (its length is not a multiple of 4)");
    size_t padding = 0;
    for (size_t i = 0; i < compact.size(); ++i) {
        const auto c = static_cast<unsigned char>(compact[i]);
        if (c == '=') {
            // Only the last two places may hold '='. In 8 characters, index 5 is refused and index
            // 6 is accepted.
            if (i + 2 < compact.size()) return Failure("the file is not Base64 text (padding in the middle)");
            ++padding;
        } else if (padding != 0 || !IsBase64Char(c)) {
            return Failure("the file is not Base64 text (unexpected character at offset " +
                           std::to_string(i) + ")");
        }
    }
    std::vector<unsigned char> cipher(compact.size() / 4 * 3);
    const int n = EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                  static_cast<int>(compact.size()));
    if (n < 0) return Failure("the file is not Base64 text");
    // EVP_DecodeBlock counts each '=' as a zero byte, so those are taken off: 12 characters ending
    // in one '=' decode to 9 bytes, of which 8 are cipher text.
    cipher.resize(static_cast<size_t>(n) - padding);
    if (cipher.empty() || cipher.size() % 8 != 0) {
        return Failure("the file is not save cipher text (" + std::to_string(cipher.size()) +
                       " bytes, not whole 8-byte blocks)");
    }
    std::vector<unsigned char> plain;
    if (!RunCipher(key_, false, cipher.data(), cipher.size(), plain)) {
        return Failure(
            "the file cannot be deciphered: bad padding, so it was written with another passphrase or is "
            "damaged");
    }
    std::string text(plain.begin(), plain.end());
    OPENSSL_cleanse(plain.data(), plain.size());
    // Under a wrong key the last bytes can look like valid padding by chance, so the text itself
    // is tested too.
    if (!ValidUtf8(text))
        return Failure("the deciphered text is not UTF-8, so the passphrase is wrong or the file is damaged");
    return SaveCipherResult{true, std::move(text), {}};
}
