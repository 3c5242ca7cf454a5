#pragma once

#include <ctime>

// The time a listing is stamped with: the moment SOURCE_DATE_EPOCH names in
// seconds since 1970, in UTC, when it is set to such a number, so that
// builds that write listings can be reproduced; otherwise the local time now.
std::tm listing_time();
