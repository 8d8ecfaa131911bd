#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The differential test's committed digests, computed without binary64
# arithmetic: the same operand pairs from the same generator, each result
# exact in integer arithmetic (a finite double is an integer over a power of
# two) and rounded once to binary64 (Python's integer division rounds
# correctly). The test arithmetic.exact_digests runs it with --check, which
# fails unless the test's source holds the three digests it computes. When
# the pairs change, run it and commit what it prints in the test.
#   python3 tests/exact_digests.py [FILE]   (FILE: every result's bits, a pair a line)
#   python3 tests/exact_digests.py --check tests/differential_test.cpp
import struct, sys, math

M64 = (1 << 64) - 1
class MT64:
    def __init__(self, initial):
        self.mt = [0] * 312
        self.mt[0] = initial & M64
        for i in range(1, 312):
            self.mt[i] = (6364136223846793005 * (self.mt[i-1] ^ (self.mt[i-1] >> 62)) + i) & M64
        self.i = 312
    def __call__(self):
        if self.i >= 312:
            mt = self.mt
            for k in range(312):
                y = (mt[k] & 0xFFFFFFFF80000000) | (mt[(k+1) % 312] & 0x7FFFFFFF)
                v = mt[(k+156) % 312] ^ (y >> 1)
                if y & 1: v ^= 0xB5026F5AA96619E9
                mt[k] = v
            self.i = 0
        y = self.mt[self.i]; self.i += 1
        y ^= (y >> 29) & 0x5555555555555555
        y ^= (y << 17) & 0x71D67FFFEDA60000
        y ^= (y << 37) & 0xFFF7EEE000000000
        y ^= y >> 43
        return y & M64

def b2d(b): return struct.unpack('<d', struct.pack('<Q', b))[0]
def d2b(d): return struct.unpack('<Q', struct.pack('<d', d))[0]

specials = [0.0, -0.0, 1.0, -1.0, math.inf, -math.inf, math.nan, sys.float_info.max, -sys.float_info.max,
            sys.float_info.min, 5e-324, -5e-324, sys.float_info.epsilon, 1e154, -1e154, 1e-160]

def with_exponent(bits, low, high):
    span = high - low + 1
    exponent = low + (bits >> 53) % span
    sign = bits & (1 << 63)
    mant = bits & ((1 << 52) - 1)
    biased = exponent + 1023
    if biased <= 0:
        return b2d(sign | (mant >> (1 - biased)))
    return b2d(sign | (biased << 52) | mant)

class Operands:
    def __init__(self): self.e = MT64(20261220)
    def next(self):
        bits = self.e()
        k = bits % 4
        if k == 0: return specials[(bits >> 2) % len(specials)]
        if k == 1: return b2d(self.e())
        if k == 2: return with_exponent(self.e(), -20, 20)
        return with_exponent(self.e(), -1074, 1023)

def exact(v):
    # A finite double as an integer over a power of two, v == n / 2**k.
    n, d = v.as_integer_ratio()
    return n, d.bit_length() - 1

def rnd(n, k, negative_zero):
    # n / 2**k, exact, rounded to nearest binary64, ties to even
    if n == 0:
        return -0.0 if negative_zero else 0.0
    try:
        return n / (1 << k)  # correctly rounded int division
    except OverflowError:
        return math.inf if n > 0 else -math.inf

def special(a, b):
    return not (math.isfinite(a) and math.isfinite(b))

def mul(a, b):
    if special(a, b): return a * b  # infinities and NaNs: no rounding involved
    neg = (math.copysign(1, a) * math.copysign(1, b)) < 0
    (n, k), (m, j) = exact(a), exact(b)
    r = rnd(n * m, k + j, neg)
    if r == 0: r = -0.0 if neg else 0.0   # underflow keeps the sign
    return r

def add(a, b):
    if special(a, b): return a + b
    (n, k), (m, j) = exact(a), exact(b)
    both_neg_zero = a == 0 and b == 0 and math.copysign(1, a) < 0 and math.copysign(1, b) < 0
    top = max(k, j)
    return rnd((n << (top - k)) + (m << (top - j)), top, both_neg_zero)

def sub(a, b): return add(a, -b)

PRIME = 0x100000001b3
class Digest:
    def __init__(self): self.h = 0xcbf29ce484222325
    def add(self, v):
        bits = 0x7ff8000000000000 if math.isnan(v) else d2b(v)
        h = self.h
        for byte in bits.to_bytes(8, 'little'):
            h = ((h ^ byte) * PRIME) & M64
        self.h = h

ops = Operands()
pairs = 300000
ds, dd, dp = Digest(), Digest(), Digest()
check = sys.argv[2] if sys.argv[1:2] == ['--check'] else None
out = open(sys.argv[1], 'w') if len(sys.argv) > 1 and not check else None
for i in range(pairs):
    xr, xi = ops.next(), ops.next()
    yr, yi = ops.next(), ops.next()
    s = (add(xr, yr), add(xi, yi))
    d = (sub(xr, yr), sub(xi, yi))
    p = (sub(mul(xr, yr), mul(xi, yi)), add(mul(xi, yr), mul(xr, yi)))
    for v in s: ds.add(v)
    for v in d: dd.add(v)
    for v in p: dp.add(v)
    if out:
        out.write(' '.join('%016x' % (0x7ff8000000000000 if math.isnan(v) else d2b(v)) for v in s + d + p) + '\n')
print('sums', ds.h, hex(ds.h)); print('differences', dd.h, hex(dd.h)); print('products', dp.h, hex(dp.h))
if check:
    import re
    text = open(check).read()
    wrong = 0
    for name, digest in ('sums', ds), ('differences', dd), ('products', dp):
        held = re.search(r'std::uint64_t %s_digest = (0x[0-9a-f\']+)' % name, text)
        held = int(held.group(1).replace("'", ''), 16) if held else None
        if held != digest.h:
            print('%s: %s holds %s, the exact arithmetic gives %s' % (name, check, held and hex(held), hex(digest.h)))
            wrong += 1
    sys.exit(1 if wrong else 0)
