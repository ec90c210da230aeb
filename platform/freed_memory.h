// How the process keeps memory it frees.
#pragma once

namespace nook::platform {

// Keeps freed memory in the process for reuse instead of handing it back to the system at once.
// llvmpipe takes buffers afresh for the vertices of each large draw; when the C library gives
// the top of the heap back after every frame, the next frame faults megabytes of zeroed pages
// in again (a redraw of the kept picture spent more time in the kernel than in the rasteriser).
// Call once, at start.
void keepFreedMemoryForReuse();

// Hands the memory freed so far back to the system, once: starting frees much that a running
// room never takes again (the bundle's decoded files, the built meshes' copies, the shader
// compiler's work), and the setting above would keep it all.
void giveBackFreedMemory();

}  // namespace nook::platform
