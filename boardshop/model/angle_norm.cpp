// Constant-time angle ranges (angle_norm.h).
#include "model/angle_norm.h"

#include <cmath>

namespace {

// After the remainder the value lies within one period of 0: a bound a few
// periods away needs only these few more steps.
constexpr int kSteps = 8;

// a less a whole number of periods, exactly, with |result| < period; a
// non-finite angle counts as 0. A remainder of zero from a non-zero angle is
// +0, as the loops' last step gives it.
double residue(double a, double period)
{
    if (!std::isfinite(a))
        return 0.0;
    const double r = std::fmod(a, period);
    if (r == 0.0 && a != 0.0)
        return 0.0;
    return r;
}

bool usable(double period)
{
    return std::isfinite(period) && period > 0.0;
}

}  // namespace

double angle_raise(double a, double period, double lo)
{
    if (std::isfinite(a) && !(a < lo))
        return a;
    if (!usable(period))
        return std::isfinite(a) ? a : 0.0;
    double r = residue(a, period);
    for (int i = 0; i < kSteps && r - period >= lo; ++i)
        r -= period;
    for (int i = 0; i < kSteps && r < lo; ++i)
        r += period;
    return r;
}

double angle_raise_past(double a, double period, double lo)
{
    if (std::isfinite(a) && !(a <= lo))
        return a;
    if (!usable(period))
        return std::isfinite(a) ? a : 0.0;
    double r = residue(a, period);
    for (int i = 0; i < kSteps && r - period > lo; ++i)
        r -= period;
    for (int i = 0; i < kSteps && r <= lo; ++i)
        r += period;
    return r;
}

double angle_lower(double a, double period, double hi)
{
    if (std::isfinite(a) && !(a >= hi))
        return a;
    if (!usable(period))
        return std::isfinite(a) ? a : 0.0;
    double r = residue(a, period);
    for (int i = 0; i < kSteps && r + period < hi; ++i)
        r += period;
    for (int i = 0; i < kSteps && r >= hi; ++i)
        r -= period;
    return r;
}

double angle_lower_to(double a, double period, double hi)
{
    if (std::isfinite(a) && !(a > hi))
        return a;
    if (!usable(period))
        return std::isfinite(a) ? a : 0.0;
    double r = residue(a, period);
    for (int i = 0; i < kSteps && r + period <= hi; ++i)
        r += period;
    for (int i = 0; i < kSteps && r > hi; ++i)
        r -= period;
    return r;
}

double angle_lower_from(double a, double period, double lo)
{
    if (std::isfinite(a) && !(a - period >= lo))
        return a;
    if (!usable(period))
        return std::isfinite(a) ? a : 0.0;
    double r = residue(a, period);
    for (int i = 0; i < kSteps && r < lo; ++i)
        r += period;
    for (int i = 0; i < kSteps && r - period >= lo; ++i)
        r -= period;
    return r;
}

long long angle_raise_whole(long long a, long long period, long long lo)
{
    if (a >= lo || period <= 0)
        return a;
    long long r = a % period;  // |r| < period: no step below overflows
    for (int i = 0; i < kSteps && r - period >= lo; ++i)
        r -= period;
    for (int i = 0; i < kSteps && r < lo; ++i)
        r += period;
    return r;
}

long long angle_lower_to_whole(long long a, long long period, long long hi)
{
    if (a <= hi || period <= 0)
        return a;
    long long r = a % period;
    for (int i = 0; i < kSteps && r + period <= hi; ++i)
        r += period;
    for (int i = 0; i < kSteps && r > hi; ++i)
        r -= period;
    return r;
}
