// A HEAD request for the server's date.
#include "platform/http_network_time.h"

#include <httplib.h>

namespace platform {

std::string HttpNetworkTime::FetchDateHeader() {
    if (address_.empty()) return {};
    httplib::Client client(address_);
    client.set_connection_timeout(3);
    client.set_read_timeout(3);
    auto res = client.Head("/");
    if (!res) return {};
    return res->get_header_value("date");
}

}  // namespace platform
