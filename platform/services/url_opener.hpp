#pragma once

#include <string>
#include <vector>

namespace wh {

class Log;

// Opens a link in the system's browser or store. Only http, https and market links, and in a browser relative
// links (a page of the site that serves the game), are opened: the URL never comes from the player, but a hand-made
// build setting should not be able to launch arbitrary handlers. Refusals are logged.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

class SdlUrlOpener : public UrlOpener {
  public:
    explicit SdlUrlOpener(Log& log);
    void open(const std::string& url) override;

  private:
    Log& log_;
};

// Headless: logs and records the links it would have opened.
class LoggingUrlOpener : public UrlOpener {
  public:
    explicit LoggingUrlOpener(Log& log);
    void open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    Log& log_;
    std::vector<std::string> opened_;
};

}  // namespace wh
