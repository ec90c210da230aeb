// The notices about the storage that the user reads on the tip card: a damaged store that was
// set aside for a fresh one, and saving that fails for now. Each is told once a run, in the
// order the trouble was first seen.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace nook {

struct StorageNotices {
  std::vector<std::string> waiting;  // text keys; the first is the one showing
  bool toldSetAside = false;
  bool toldUnwritable = false;
};

// Queues the notice of each kind of trouble not told before.
void noteStorageTrouble(StorageNotices& notices, const StorageTrouble& trouble);

}  // namespace nook
