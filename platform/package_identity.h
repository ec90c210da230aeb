// Whether the program runs from an installed store package (which decides the distribution
// channel). Only Windows has package identity; everywhere else the answer is no.
#pragma once

namespace nook::platform {

bool runsFromStorePackage();

}  // namespace nook::platform
