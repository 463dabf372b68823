#include "base/local_time.hpp"

namespace calvaro {

// The C runtime on Windows asks the system for the zone, which costs nothing.
void settle_local_time_zone()
{}

}  // namespace calvaro
