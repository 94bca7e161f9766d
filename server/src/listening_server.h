// ListeningServer: httplib's server with a listen queue deep enough for bursts of connections.
#pragma once

#include <httplib.h>

#include <string>

namespace backend {

class ListeningServer : public httplib::Server {
  public:
    // httplib listens with a queue of 5, which drops connections when hundreds
    // of players connect at once; this binds and deepens the queue. Returns the
    // bound port, or -1.
    int bind(const std::string& host, int port, int backlog);
};

}  // namespace backend
