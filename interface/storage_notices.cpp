/*
 * Each notice is queued at most once per record, using its told flags, so repeated trouble reports
 * add nothing.
 */
#include "interface/storage_notices.h"

namespace nook {

void noteStorageTrouble(StorageNotices& notices, const StorageTrouble& trouble) {
  if (trouble.setAside && !notices.toldSetAside) {
    notices.toldSetAside = true;
    notices.waiting.push_back("store.setAside");
  }
  if (trouble.unwritable && !notices.toldUnwritable) {
    notices.toldUnwritable = true;
    notices.waiting.push_back("store.unwritable");
  }
}

}  // namespace nook
