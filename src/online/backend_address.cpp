// Backend address check.
#include "online/backend_address.h"

#include <cctype>

namespace online {
namespace {

// Checks a backend address purely as text and returns the first fault found. The scheme is taken
// off first, then one closing slash; leftover path, query, user or space characters are refused
// next, then the port is split off and checked, and the host comes last. The host must pass one of
// two checks, which judge its characters and shape, not whether it exists.
bool hostName(const std::string& host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' || host.back() == '-')
        return false;
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    return host.find("..") == std::string::npos;
}

bool ipv6(const std::string& host) {
    // The shortest form accepted is four characters, as in [::].
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (std::size_t i = 1; i + 1 < host.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.')
            return false;
    return host.find(':') != std::string::npos;
}

}  // namespace

AddressFault CheckBackendAddress(const std::string& address) {
    std::string rest;
    if (address.rfind("http://", 0) == 0)
        rest = address.substr(7);
    else if (address.rfind("https://", 0) == 0)
        rest = address.substr(8);
    else
        return AddressFault::Scheme;
    // Only one slash is dropped, so "host//" still holds one and is reported as Extra.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.find_first_of("/?#@ ") != std::string::npos) return AddressFault::Extra;
    std::string host = rest, port;
    const auto close = rest.rfind(']');
    const auto colon = rest.rfind(':');
    // A colon inside the brackets belongs to the IPv6 host: [::] has no port, while in [::]:8080
    // the last colon follows the bracket and splits off 8080.
    if (colon != std::string::npos && (close == std::string::npos || colon > close)) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (port.empty() || port.size() > 5) return AddressFault::Port;
        for (const char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return AddressFault::Port;
        // At most five digits get this far, so stol can neither throw nor overflow; 65536 still
        // needs the range test.
        const long n = std::stol(port);
        if (n < 1 || n > 65535) return AddressFault::Port;
    }
    if (host.empty()) return AddressFault::NoHost;
    if (!hostName(host) && !ipv6(host)) return AddressFault::BadHost;
    return AddressFault::None;
}

std::string DescribeAddressFault(AddressFault fault) {
    switch (fault) {
        case AddressFault::None:
            return {};
        case AddressFault::Scheme:
            return "the address must start with http:// or https://";
        case AddressFault::Extra:
            return "the address may hold only a host and a port (no path, user or spaces)";
        case AddressFault::Port:
            return "the port must be a number from 1 to 65535";
        case AddressFault::NoHost:
            return "the address names no host";
        case AddressFault::BadHost:
            return "the host is not a host name or an IPv6 address in brackets";
    }
    return {};
}

}  // namespace online
