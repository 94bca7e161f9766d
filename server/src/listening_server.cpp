// ListeningServer: httplib's server with a listen queue deep enough for bursts of connections.
#include "listening_server.h"

#include <sys/socket.h>

namespace backend {

int ListeningServer::bind(const std::string& host, int port, int backlog) {
    int bound = port;
    if (port == 0) {
        bound = bind_to_any_port(host);
    } else if (!bind_to_port(host, port)) {
        bound = -1;
    }
    if (bound < 0) return -1;
    // listen() on a listening socket only changes the length of its queue.
    ::listen(svr_sock_, backlog);
    return bound;
}

}  // namespace backend
