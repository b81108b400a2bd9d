// How the C library keeps the memory the game lets go.
#pragma once

namespace blokkelo {

// A picture rasterised at the display's size is megabytes, made and let go as screens come and
// go, on the main thread and on the workers. The GNU C library would keep such blocks for reuse
// once one has been freed (it raises the size above which it hands memory straight back to the
// system), and gives every thread a heap of its own: the memory of screens left behind would
// stay the game's. Blocks from 128 KiB up go back to the system when freed, and the threads
// share two heaps. Elsewhere this does nothing.
void return_big_blocks_to_the_system();

}  // namespace blokkelo
