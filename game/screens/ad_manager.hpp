#pragma once

#include "platform/core/operations.hpp"
#include "platform/services/advertising.hpp"

namespace wh {

// The boot object: initialises the advertising service and loads the menu. The game never shows an
// advertisement; the service is initialised because the stores expect it.
class AdManager : public Component, public AdvertisingListener {
  public:
    static constexpr const char* APP_KEY_ANDROID = WORDHOLD_APP_KEY_ANDROID;
    static constexpr const char* APP_KEY_IOS = WORDHOLD_APP_KEY_IOS;
    static constexpr bool TEST_MODE = false;
    // A service that keeps failing would otherwise reload the menu under the player's hands every frame.
    static constexpr int MAX_INIT_RETRIES = 3;

    int failedInits = 0;

    void describe(Fields& f) override { f.value("failedInits", failedInits); }
    static void operations(Operations& o) { o.add("Init", &AdManager::Init); }

    void start() override;
    void onDestroy() override;
    void Init();

    void onInitializationComplete() override;
    void onInitializationFailed(AdInitError error, const std::string& message) override;
};

}  // namespace wh
