// The learn-type value range of the machine's parameter file: "NORANGE", or
// min "." max with the minimum read up to the "." and the maximum from the
// first run of digits after it.
#pragma once

// 1 when the value (read as a decimal integer, its fraction ignored) lies in
// the range; an empty value, a range without "." or without digits on either
// side of it allow nothing
int aoi_range_allows(const char* range, const char* value);
