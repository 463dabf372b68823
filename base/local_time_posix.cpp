#include "base/local_time.hpp"

#include <cstdlib>

namespace calvaro {

void settle_local_time_zone()
{
    // 0: a TZ the user set stays as it is.
    ::setenv("TZ", ":/etc/localtime", 0);
}

}  // namespace calvaro
