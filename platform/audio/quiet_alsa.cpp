#include "platform/audio/quiet_alsa.hpp"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace wh {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

namespace {

// ALSA's error handler type: file, line, function, error number, then a printf format and its values.
extern "C" void ignoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                                  const char* /*format*/, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

}  // namespace

void silenceAlsaMessages() {
    // SDL opens the library by this name when it tries its ALSA driver; opening it first gives this
    // process the same copy, whose handler then stays set. The handle is kept on purpose: closing it would
    // let a later load start with the printing handler again.
    static void* const LIBRARY = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!LIBRARY) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(LIBRARY, "snd_lib_error_set_handler")))
        set(ignoreAlsaMessage);
}

#else

void silenceAlsaMessages() {}

#endif

}  // namespace wh
