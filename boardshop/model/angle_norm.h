// Angles brought into a range by whole periods in constant time: the value
// a loop of "a += period" or "a -= period" would leave, found from the
// remainder of a division instead of stepping, so that a huge angle costs no
// more than a small one. Every caller states the loop it stands for: the
// bound and whether the loop runs while the angle is below, at or above it.
//
// A value the loop would not touch comes back unchanged (a -0.0 stays -0.0).
// A non-finite angle is taken as 0 and then brought into the range, so it
// always gives a finite value in range. The period must be positive; the
// bounds lie within a few periods of 0.
#pragma once

// while (a < lo) a += period
double angle_raise(double a, double period, double lo);
// while (a <= lo) a += period
double angle_raise_past(double a, double period, double lo);
// while (a >= hi) a -= period
double angle_lower(double a, double period, double hi);
// while (a > hi) a -= period
double angle_lower_to(double a, double period, double hi);
// while (a - period >= lo) a -= period
double angle_lower_from(double a, double period, double lo);

// The same for whole numbers (tenths of a degree and the like): the loops
// "while (a < lo) a += period" and "while (a > hi) a -= period".
long long angle_raise_whole(long long a, long long period, long long lo);
long long angle_lower_to_whole(long long a, long long period, long long hi);

// 0 <= a < period: while (a < 0) a += period; while (a >= period) a -= period
inline double angle_norm(double a, double period)
{
    return angle_lower(angle_raise(a, period, 0.0), period, period);
}
// 0 <= a < 360
inline double angle_norm_360(double a)
{
    return angle_norm(a, 360.0);
}
