// Export text of a save and the checks of an import.
#include "state/save_transfer.h"

#include <charconv>

#include "state/save_json.h"

namespace SaveTransfer {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsBase64(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

// The result is a view into the caller's text, and is empty when there is nothing but white space.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

ImportResult Refuse(std::string term, std::string detail) {
    return {std::nullopt, {std::move(term), std::move(detail)}};
}

}  // namespace

// White space is dropped first, so the lines come out even however the file was broken up. The
// text is not decrypted, and an empty one gives just the header and the end marker.
std::string Export(std::string_view saveFileText) {
    std::string body;
    for (char c : saveFileText)
        if (!IsSpace(c)) body.push_back(c);
    std::string out(kHeader);
    out.push_back('\n');
    // append stops at the end of the body, so a body of kLineLength + 1 characters gives a full
    // line and a line of one.
    for (std::size_t i = 0; i < body.size(); i += kLineLength) {
        out.append(body, i, kLineLength);
        out.push_back('\n');
    }
    out.append(kEndMarker);
    out.push_back('\n');
    return out;
}

// Proves that the text decrypts and populates a record, then keeps only a summary of that record.
// The text handed back is the encrypted input, trimmed.
ImportResult Inspect(std::string_view saveFileText, const SaveCipher& cipher) {
    const SaveCipherResult plain = cipher.Decrypt(saveFileText);
    if (!plain.ok) return Refuse("IMPORT_DAMAGED", plain.error);
    PlayerSave save;
    if (auto fault = SaveJson::Populate(plain.text, save)) return Refuse("IMPORT_DAMAGED", *fault);
    Imported imported;
    imported.saveFileText = std::string(Trim(saveFileText));
    imported.summary.heroLevel = save.PlayerLevel;
    imported.summary.land = save.CurrentWorldLocationLevel.value_or("");
    imported.summary.kills = save.MonstersKilled;
    imported.summary.savedAt = save.SessionQuitTime;
    return {std::move(imported), {}};
}

// The order of the checks decides which term is reported: a newer format is named before the end
// marker or the body is looked at.
ImportResult Import(std::string_view text, const SaveCipher& cipher) {
    text = Trim(text);
    const auto firstLineEnd = text.find('\n');
    const std::string_view first = Trim(text.substr(0, firstLineEnd));
    if (!first.starts_with(kHeaderStem))
        return Refuse("IMPORT_NOT_A_SAVE", "the text does not start with the save header");
    if (first != kHeader) {
        // A later format: say so rather than call it damaged.
        const std::string_view rest = first.substr(kHeaderStem.size());
        int version = 0;
        // Without leading digits, or with a number too large for int, version stays 0 and the
        // header is refused as unknown.
        std::from_chars(rest.data(), rest.data() + rest.size(), version);
        if (version > kFormatVersion)
            return Refuse("IMPORT_NEWER_FORMAT", "format " + std::to_string(version) + " is newer than " +
                                                     std::to_string(kFormatVersion));
        return Refuse("IMPORT_NOT_A_SAVE", "unknown header \"" + std::string(first) + "\"");
    }
    // The text was trimmed above, so line ends after the marker do not hide it.
    if (firstLineEnd == std::string_view::npos || !text.ends_with(kEndMarker))
        return Refuse("IMPORT_CUT_OFF", "the end marker is missing: the text was cut off");
    // With 40 characters, the first line end at 10 and a marker of 8, the body starts at 11 and
    // has 40 - 8 - 10 - 1 = 21 characters, up to the marker at 32.
    std::string_view body = text.substr(firstLineEnd + 1, text.size() - kEndMarker.size() - firstLineEnd - 1);
    std::string compact;
    compact.reserve(body.size());
    for (char c : body) {
        if (IsSpace(c)) continue;
        if (!IsBase64(c)) return Refuse("IMPORT_DAMAGED", "a character that Base64 has not");
        compact.push_back(c);
    }
    // Padded Base64 writes every 3 bytes as 4 characters, so 10 characters (remainder 2) cannot be
    // complete.
    if (compact.empty() || compact.size() % 4 != 0)
        return Refuse("IMPORT_CUT_OFF", "the Base64 text has a length that is not a multiple of 4");
    return Inspect(compact, cipher);
}

}  // namespace SaveTransfer
