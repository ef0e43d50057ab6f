#pragma once

#include <cstdint>

namespace wh {

// Counts the changes to scenes that can change the picture without any drawn field changing: objects
// made, freed, destroyed, activated or reparented, components added, enabled or freed, transforms moved,
// the screen resized. The render stage compares them with what it last drew to skip still frames without
// walking the scene. One count for the whole process: a change in another world only costs a redraw.
struct SceneRevision {
    // Anything that adds, removes, shows or hides what is drawn, or reorders the hierarchy.
    static inline std::uint64_t structure = 0;
    // Any transform written, even with the value it had.
    static inline std::uint64_t motion = 0;

    static void structureChanged() { ++structure; }
    static void moved() { ++motion; }
};

}  // namespace wh
