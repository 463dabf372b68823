#pragma once
// The time zone a program reads local times in.

namespace calvaro {

// Where TZ is unset, sets it to the system's own zone file, ":/etc/localtime".
// Local times stay the same, but the C library then reads that file once
// rather than at every conversion: libarchive turns each .zip member's time
// into a local time with mktime, which otherwise reads the file four times a
// member. Does nothing on Windows. Call it at the start of main, before any
// thread starts.
void settle_local_time_zone();

}  // namespace calvaro
