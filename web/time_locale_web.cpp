// The locale for times and dates: the one the browser's Intl writes them in.
#include "platform/preferred_locales.h"
#include "web/page_calls.h"

namespace nook::platform {

std::string systemTimeLocale() { return web::page::timeLocale(); }

}  // namespace nook::platform
