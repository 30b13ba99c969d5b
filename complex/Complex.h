#pragma once

// A complex number as a plain value record, and the elementary functions every map is built
// from. Each function reads all of its inputs before it writes its result, so the result
// record may be one of the inputs (ComplexMultiply(w, k, w)).
//
// Arguments are taken in [0, 2pi): the logarithm and the roots have their cut along the
// positive real axis. The mapping engine keeps multi-valued maps continuous by tracking
// crossings of that axis, so the convention matters and must not be "fixed" to the usual
// principal value.
struct Complex {
    double real;
    double imag;
};

void ComplexSet(Complex* z, double x, double y);
void ComplexAdd(Complex* a, Complex* b, Complex* out);
void ComplexSubtract(Complex* a, Complex* b, Complex* out);
void ComplexMultiply(Complex* a, Complex* b, Complex* out);
void ComplexDivide(Complex* a, Complex* b, Complex* out);
void ComplexInverse(Complex* a, Complex* out);
double ComplexModulus(Complex* a);
double ComplexModulus1(Complex* a);
void ComplexExp(Complex* a, Complex* out);
void ComplexLog(Complex* a, Complex* out);
void ComplexSin(Complex* a, Complex* out);
void ComplexCos(Complex* a, Complex* out);
void ComplexTan(Complex* a, Complex* out);
void ComplexSinh(Complex* a, Complex* out);
void ComplexCosh(Complex* a, Complex* out);
void ComplexTanh(Complex* a, Complex* out);
void ComplexScale(Complex* a, Complex* out, double s);
void ComplexConjugate(Complex* a, Complex* out);
void ComplexSqrt(Complex* a, Complex* out);
void ComplexCbrt(Complex* a, Complex* out);
