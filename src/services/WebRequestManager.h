#pragma once

namespace game {

// HTTP requests for the client (server list); results come back on the main thread.
class WebRequestManager {
public:
    static WebRequestManager& Ins();
    WebRequestManager(const WebRequestManager&) = delete;
    WebRequestManager& operator=(const WebRequestManager&) = delete;

    void Init();
    void UnInit();

    // High while start-up and scene loads fetch assets, below normal otherwise.
    static void SetApplicationBackgroundLoadingPriority(bool high);

private:
    WebRequestManager() = default;
};

}  // namespace game
