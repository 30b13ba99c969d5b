#pragma once

// The numeric constants of the system, written once. The ten-digit decimals are the system's
// own values, not full-precision multiples of pi: the argument functions reduce with the same
// 2pi, and the branch offsets of the mapping cancel their jumps exactly because both use these
// digits.
constexpr double kTwoPi = 6.283185307;
constexpr double kPi = 3.1415926535;
constexpr double kHalfPi = 1.5707963267;
// The first angle step of a walk around a circle: pi/200.
constexpr double kPiOver200 = 0.0157079632675;
// sqrt(3)/2, the imaginary part of the cube root of unity.
constexpr double kHalfRootThree = 0.866025404;

// 2pi to full double precision, for the one place that corrects the ten-digit value's
// shortfall.
constexpr double kTwoPiExact = 6.283185307179586476925;
