// The connectivity test every online feature, ad button and ranking reward asks first.
#pragma once

class InternetChecker {
  public:
    // True when the platform reports any network reachability; contacts no server.
    static bool isInternetConnected();
};
