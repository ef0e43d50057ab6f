#pragma once

#include <stdexcept>
#include <string>

namespace wh {

// A field's value could not be read; the loader adds the file and object path around the message.
class FieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace wh
