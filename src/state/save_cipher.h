// Save file cipher: Triple-DES (two-key, ECB, PKCS#7) under an MD5 of the passphrase, as Base64.
#pragma once

#include <string>
#include <string_view>

// Outcome of enciphering or deciphering: the text, or a message saying what is wrong.
struct SaveCipherResult {
    bool ok = false;
    std::string text;
    std::string error;
};

class SaveCipher {
  public:
    // The game's built-in passphrase. Files written under one passphrase read only under the same.
    static constexpr const char* kDefaultPassphrase = "mirtopelvanqu27x8h";

    // The passphrase setting: the environment variable WAYFARER_SAVE_PASSPHRASE when set and not
    // empty, otherwise the built-in one.
    static std::string ConfiguredPassphrase();

    explicit SaveCipher(std::string passphrase = ConfiguredPassphrase());

    // UTF-8 text -> Base64 of the cipher text (no line breaks).
    SaveCipherResult Encrypt(std::string_view plainText) const;
    // Base64 text (whitespace ignored) -> UTF-8 text; fails on bad Base64, a wrong passphrase or
    // broken padding, or text that is not UTF-8.
    SaveCipherResult Decrypt(std::string_view base64Text) const;

  private:
    unsigned char key_[16]{};
};
