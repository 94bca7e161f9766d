// The backend address as the player sets it: checked before any connection is made.
#pragma once

#include <string>

namespace online {

// What is wrong with an address, if anything.
enum class AddressFault { None, Scheme, Extra, Port, NoHost, BadHost };

// None when `address` is "http://HOST[:PORT]" or "https://HOST[:PORT]" (an optional "/" at the
// end). HOST is a name of letters, digits, '-' and '.', or an IPv6 address in brackets; PORT is 1
// to 65535.
AddressFault CheckBackendAddress(const std::string& address);
// One English sentence for the command line; empty for None.
std::string DescribeAddressFault(AddressFault fault);

}  // namespace online
