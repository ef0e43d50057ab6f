#pragma once

#include "platform/core/operations.hpp"

namespace wh {

// The settings bootstrap on the persistent object: at its creation it keeps one instance alive across
// scene loads, writes the missing defaults and, on the first run, picks the language of the device.
class SavedValues : public Component {
  public:
    void awake() override;
};

}  // namespace wh
