// The font file built into the executable, for a system where fontconfig finds no font: the
// interface must still show its texts. The file is taken at build time from the path that
// ui/CMakeLists.txt names (DejaVu Sans, whose licence allows embedding it).
#include "ui/fonts/fallback_font.h"

#ifndef NOOK_FALLBACK_FONT
#error "NOOK_FALLBACK_FONT must name the font file to build in"
#endif

__asm__(
    ".section .rodata\n"
    ".balign 16\n"
    "nook_fallback_font_begin:\n"
    ".incbin \"" NOOK_FALLBACK_FONT
    "\"\n"
    "nook_fallback_font_end:\n"
    ".previous\n");

extern "C" const unsigned char nook_fallback_font_begin[];
extern "C" const unsigned char nook_fallback_font_end[];

namespace nook::ui {

std::string_view fallbackFont() {
  return {reinterpret_cast<const char*>(nook_fallback_font_begin),
          static_cast<std::size_t>(nook_fallback_font_end - nook_fallback_font_begin)};
}

}  // namespace nook::ui
