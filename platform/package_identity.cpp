#include "platform/package_identity.h"

#ifdef _WIN32
#include <appmodel.h>
#include <windows.h>
#endif

namespace nook::platform {

bool runsFromStorePackage() {
#ifdef _WIN32
  // With a zero-length buffer the call answers APPMODEL_ERROR_NO_PACKAGE when the process has
  // no package identity, and normally ERROR_INSUFFICIENT_BUFFER when it has one.
  UINT32 length = 0;
  return GetCurrentPackageFullName(&length, nullptr) != APPMODEL_ERROR_NO_PACKAGE;
#else
  return false;
#endif
}

}  // namespace nook::platform
