#pragma once
// The archive's member rules live in history/archive/ with the other archive
// readers; this name stays for the sources that still include it here.

#include "conversion/history/archive/archive_members.hpp"
