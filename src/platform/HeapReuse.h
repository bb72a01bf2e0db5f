#pragma once

namespace tablora {

// SQLite's temporary tables (an IN list, a sort) take a page cache of their
// own and free it when the statement ends; the PDF engine takes two 16 MB
// buffers for every page and shrinks them at once. With glibc's defaults
// each such free hands the memory back to the system (shrinking the heap or
// unmapping), and the next statement or page faults it in again: most of the
// time of a request's save and half of a page's. From the first call on,
// buffers of up to 32 MB come from the heap and up to 64 MB of freed memory
// stays there for the next use. Once per process; nothing elsewhere.
void reuseFreedHeapMemory();

}  // namespace tablora
