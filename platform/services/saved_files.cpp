#include "platform/services/saved_files.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace wh {

void savedFilesChanged() {
#ifdef __EMSCRIPTEN__
    // The page's script folds saves that come while one is being written into one more write.
    EM_ASM({
        if (Module['wordholdPersist']) Module['wordholdPersist']();
    });
#endif
}

}  // namespace wh
