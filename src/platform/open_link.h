// Opens a web address in the system browser (xdg-open, or the command named by
// kOpenCommandVariable, which tests set). Only http and https addresses are opened.
#pragma once

#include <string>

namespace platform {

inline constexpr const char* kOpenCommandVariable = "WAYFARER_OPEN_COMMAND";

// True for "http://…" or "https://…" with a host and no blanks or control characters: an address
// from the settings file never becomes an option of the opener or a local file.
bool IsWebAddress(const std::string& address);
// Starts the opener without a shell and does not wait for it; returns the fault, or empty.
std::string OpenInBrowser(const std::string& address);

}  // namespace platform
