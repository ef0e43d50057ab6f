#pragma once

namespace wh {

// Tells the platform that a file of the data directory was written or moved. On a desktop the file system
// already keeps it; in a browser the data directory is a copy in memory that is written back to the
// browser's own storage here, or a reload would lose it.
void savedFilesChanged();

}  // namespace wh
