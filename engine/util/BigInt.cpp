#include "engine/util/BigInt.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

// A GMP integer for the span of one calculation.
struct ScratchInt {
    mpz_t value;
    ScratchInt() { mpz_init(value); }
    ~ScratchInt() { mpz_clear(value); }
    ScratchInt(const ScratchInt&) = delete;
    ScratchInt& operator=(const ScratchInt&) = delete;
};

// |z| as an unsigned 64-bit word; the caller has checked that it fits.
std::uint64_t magnitudeWord(const mpz_t z) {
    std::uint64_t word = 0;
    mpz_export(&word, nullptr, -1, sizeof word, 0, 0, z);
    return word;
}

// 10^n, computed once per thread and kept: an amount on a label changes a little at a time, so
// the same few powers are asked for again and again. The cache forgets everything when it
// holds too many, so a sweep through many sizes cannot make it grow.
mpz_srcptr powerOfTen(std::size_t n) {
    constexpr std::size_t kKept = 64;
    thread_local std::unordered_map<std::size_t, std::unique_ptr<ScratchInt>> powers;
    auto found = powers.find(n);
    if (found != powers.end()) return found->second->value;
    if (powers.size() >= kKept) powers.clear();
    auto power = std::make_unique<ScratchInt>();
    mpz_ui_pow_ui(power->value, 10, n);
    return powers.emplace(n, std::move(power)).first->second->value;
}

// The top 64 bits of |z|, which has `bits` bits, as a word: |z| is in [top, top + 1) * 2^shift
// with shift = bits - 64 (negative for a small z, whose top is then exact).
std::uint64_t topWord(mpz_srcptr z, std::size_t bits) {
    static_assert(GMP_NUMB_BITS == 64, "one limb per 64-bit word");
    const std::size_t limbs = mpz_size(z);
    const std::uint64_t high = mpz_getlimbn(z, static_cast<mp_size_t>(limbs - 1));
    const std::size_t highBits = bits - 64 * (limbs - 1);  // 1..64
    if (highBits == 64) return high;
    const std::uint64_t low = limbs >= 2 ? mpz_getlimbn(z, static_cast<mp_size_t>(limbs - 2)) : 0;
    return high << (64 - highBits) | low >> highBits;
}

// Products of two words, and the top 64 bits of the 128-bit results, without leaving the word.
__extension__ typedef unsigned __int128 Wide;

// 10^n as top * 2^shift, top its leading 64 bits; kept per thread for the few n a label
// asks for again and again.
struct TopOfPower {
    std::size_t n = ~std::size_t{0};
    std::uint64_t top = 0;
    std::uint64_t reciprocal = 0;  // floor((2^127 - 1) / top): dividing by top is multiplying
    long shift = 0;
};
const TopOfPower& topOfPowerOfTen(std::size_t n) {
    thread_local std::array<TopOfPower, 64> kept{};
    TopOfPower& slot = kept[n % kept.size()];
    if (slot.n != n) {
        mpz_srcptr power = powerOfTen(n);
        const std::size_t bits = mpz_sizeinbase(power, 2);
        slot.top = topWord(power, bits);
        // top >= 2^63 and is no power of two (10^n for n >= 1 is none), so this fits a word.
        slot.reciprocal = static_cast<std::uint64_t>(~Wide{0} / 2 / slot.top);
        slot.shift = static_cast<long>(bits) - 64;
        slot.n = n;
    }
    return slot;
}

// The three leading digits of |z| (more than 64 bits), rounded half away from zero, from its
// top 64 bits and those of a power of ten, in whole-number arithmetic: the quotient
// z / 10^(exponent - 3) is then known to about one part in 2^60, so the digits are certain
// unless it lies within a hair of a place where they change (..5, or a power of ten). There
// it gives up (false), and the exact division decides.
bool leadingDigitsFromTop(mpz_srcptr z, std::size_t bits, BigInt::Scientific& out) {
    const std::uint64_t top = topWord(z, bits);
    // The exponent of the leading digit, or one below it: z is in [2^(bits-1), 2^bits), and
    // 1292913986 / 2^32 is just below log10(2).
    auto exponent = static_cast<std::int64_t>((static_cast<Wide>(bits - 1) * 1292913986u) >> 32);
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        const TopOfPower& power = topOfPowerOfTen(static_cast<std::size_t>(exponent - 3));
        // top / power.top in 127 fraction bits, and so the leading digits, which are that
        // times 2^(bits - 64 - power.shift), in fractionBits.
        const Wide quotient = static_cast<Wide>(top) * power.reciprocal;
        const long fractionBits = 191 - static_cast<long>(bits) + power.shift;
        if (fractionBits < 104 || fractionBits > 127) return false;
        const auto whole = static_cast<std::uint64_t>(quotient >> fractionBits);
        if (whole >= 10000) continue;  // the exponent was one below the leading digit's
        if (whole < 1000) return false;
        // 2^-40 of a digit, far above the error of the quotient.
        const Wide fraction = quotient & ((Wide{1} << fractionBits) - 1);
        const Wide slack = Wide{1} << (fractionBits - 40);
        const auto isEdge = [](std::uint64_t n) { return n % 10 == 5 || n == 1000 || n == 10000; };
        if ((fraction < slack && isEdge(whole)) ||
            (fraction > (Wide{1} << fractionBits) - slack && isEdge(whole + 1)))
            return false;
        const int four = static_cast<int>(whole);
        out.digits = four / 10 + (four % 10 >= 5 ? 1 : 0);
        out.exponent = exponent;
        if (out.digits == 1000) {
            out.digits = 100;
            ++out.exponent;
        }
        return true;
    }
    return false;
}

int decimalDigitCount(unsigned long value) {
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

}  // namespace

BigInt::BigInt() {
    mpz_init(value_);
}

BigInt::BigInt(double value) {
    if (!std::isfinite(value)) {
        throw std::domain_error("BigInt cannot be made from a NaN or infinite double");
    }
    mpz_init_set_d(value_, value);  // truncates toward zero
}

BigInt::BigInt(const BigInt& other) {
    mpz_init_set(value_, other.value_);
}

// Since GMP 6.2 mpz_init allocates nothing, so the moves cannot fail.
BigInt::BigInt(BigInt&& other) noexcept {
    mpz_init(value_);
    mpz_swap(value_, other.value_);
}

BigInt& BigInt::operator=(const BigInt& other) {
    mpz_set(value_, other.value_);
    return *this;
}

BigInt& BigInt::operator=(BigInt&& other) noexcept {
    mpz_swap(value_, other.value_);
    return *this;
}

BigInt::~BigInt() {
    mpz_clear(value_);
}

void BigInt::initSigned(long long value) {
    if constexpr (sizeof(long) >= sizeof(long long)) {
        mpz_init_set_si(value_, static_cast<long>(value));
    } else {
        const auto magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                         : static_cast<unsigned long long>(value);
        initUnsigned(magnitude);
        if (value < 0) mpz_neg(value_, value_);
    }
}

void BigInt::initUnsigned(unsigned long long value) {
    if constexpr (sizeof(unsigned long) >= sizeof(unsigned long long)) {
        mpz_init_set_ui(value_, static_cast<unsigned long>(value));
    } else {
        mpz_init(value_);
        mpz_import(value_, 1, -1, sizeof value, 0, 0, &value);
    }
}

std::optional<BigInt> BigInt::parse(std::string_view text) {
    const std::size_t firstDigit = !text.empty() && text.front() == '-' ? 1 : 0;
    if (firstDigit == text.size()) return std::nullopt;
    for (std::size_t i = firstDigit; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    // mpz_set_str alone would also take blanks inside the digits, hence the check above.
    BigInt result;
    const std::string terminated(text);
    mpz_set_str(result.value_, terminated.c_str(), 10);
    return result;
}

BigInt& BigInt::operator+=(const BigInt& rhs) {
    mpz_add(value_, value_, rhs.value_);
    return *this;
}

BigInt& BigInt::operator-=(const BigInt& rhs) {
    mpz_sub(value_, value_, rhs.value_);
    return *this;
}

BigInt& BigInt::operator*=(const BigInt& rhs) {
    mpz_mul(value_, value_, rhs.value_);
    return *this;
}

BigInt& BigInt::operator/=(const BigInt& rhs) {
    if (rhs.sign() == 0) throw std::domain_error("BigInt division by zero");
    mpz_tdiv_q(value_, value_, rhs.value_);
    return *this;
}

BigInt BigInt::operator-() const {
    BigInt result(*this);
    mpz_neg(result.value_, result.value_);
    return result;
}

int BigInt::sign() const {
    return mpz_sgn(value_);
}

int BigInt::compare(const BigInt& other) const {
    return mpz_cmp(value_, other.value_);
}

int BigInt::compareSigned(long long value) const {
    if constexpr (sizeof(long) >= sizeof(long long)) {
        return mpz_cmp_si(value_, static_cast<long>(value));
    } else {
        return compare(BigInt(value));
    }
}

int BigInt::compareUnsigned(unsigned long long value) const {
    if constexpr (sizeof(unsigned long) >= sizeof(unsigned long long)) {
        return mpz_cmp_ui(value_, static_cast<unsigned long>(value));
    } else {
        return compare(BigInt(value));
    }
}

bool BigInt::fitsInt() const {
    return mpz_fits_sint_p(value_) != 0;
}

bool BigInt::fitsInt64() const {
    return compareSigned(std::numeric_limits<std::int64_t>::min()) >= 0 &&
           compareSigned(std::numeric_limits<std::int64_t>::max()) <= 0;
}

int BigInt::toInt() const {
    if (fitsInt()) return static_cast<int>(mpz_get_si(value_));
    return sign() > 0 ? INT_MAX : INT_MIN;
}

std::int64_t BigInt::toInt64() const {
    if (!fitsInt64()) {
        return sign() > 0 ? std::numeric_limits<std::int64_t>::max()
                          : std::numeric_limits<std::int64_t>::min();
    }
    const std::uint64_t magnitude = magnitudeWord(value_);
    // Modular conversion (C++20) also gives INT64_MIN from its magnitude 2^63.
    return sign() < 0 ? static_cast<std::int64_t>(0 - magnitude)
                      : static_cast<std::int64_t>(magnitude);
}

double BigInt::toDouble() const {
    const std::size_t bits = mpz_sizeinbase(value_, 2);
    if (bits <= std::numeric_limits<double>::digits) return mpz_get_d(value_);  // exact
    if (bits > std::numeric_limits<double>::max_exponent) {                     // at least 2^1024
        return sign() < 0 ? -HUGE_VAL : HUGE_VAL;
    }

    // mpz_get_d truncates, and overflows in a system-dependent way. Instead keep the top 64
    // bits, fold every bit below them into the lowest one ("sticky"), and let the single
    // uint64 -> double conversion round to nearest as if it had seen them all.
    const std::size_t shift = bits > 64 ? bits - 64 : 0;
    std::uint64_t top = 0;
    if (shift == 0) {
        top = magnitudeWord(value_);
    } else {
        ScratchInt shifted;
        mpz_tdiv_q_2exp(shifted.value, value_, shift);
        top = magnitudeWord(shifted.value);
        // The lowest set bit of -x is that of x, so the sign does not disturb the scan.
        if (mpz_scan1(value_, 0) < shift) top |= 1;
    }
    // ldexp gives infinity exactly when the rounded value is past the double range.
    const double magnitude = std::ldexp(static_cast<double>(top), static_cast<int>(shift));
    return sign() < 0 ? -magnitude : magnitude;
}

std::string BigInt::toString() const {
    std::string text(mpz_sizeinbase(value_, 10) + 2, '\0');  // sign and terminator
    mpz_get_str(text.data(), 10, value_);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string BigInt::toGroupedString(const NumberCulture& culture) const {
    return culture.groupDigits(toString());
}

BigInt::Scientific BigInt::scientific3() const {
    Scientific result;
    if (sign() == 0) return result;
    result.negative = sign() < 0;
    // Past a word, the top 64 bits give the leading digits without touching the rest.
    if (const std::size_t limbs = mpz_size(value_); limbs > 1) {
        const auto high = static_cast<std::uint64_t>(mpz_getlimbn(value_, limbs - 1));
        const std::size_t bits = 64 * limbs - static_cast<std::size_t>(std::countl_zero(high));
        if (leadingDigitsFromTop(value_, bits, result)) return result;
    }

    // Rounding half away from zero to three digits only needs the fourth digit: 5 or more
    // rounds up whatever follows. So divide off all but the leading four or five digits
    // (mpz_sizeinbase is exact or one too many) instead of writing every digit out.
    const std::size_t estimate = mpz_sizeinbase(value_, 10);
    const std::size_t dropped = estimate > 5 ? estimate - 5 : 0;
    unsigned long leading = 0;  // below 100000
    if (dropped == 0) {
        leading = mpz_get_ui(value_);  // the magnitude
    } else {
        // The quotient fits a word, so the division only walks the divisor once.
        thread_local ScratchInt lead;
        mpz_tdiv_q(lead.value, value_, powerOfTen(dropped));
        leading = mpz_get_ui(lead.value);
    }
    const int leadingDigits = decimalDigitCount(leading);

    // Bring to exactly four digits: the three kept and the one that decides the rounding.
    for (int n = leadingDigits; n > 4; --n) leading /= 10;
    for (int n = leadingDigits; n < 4; ++n) leading *= 10;

    result.digits = static_cast<int>(leading / 10) + (leading % 10 >= 5 ? 1 : 0);
    result.exponent = static_cast<std::int64_t>(dropped) + leadingDigits - 1;
    if (result.digits == 1000) {  // 9995 -> 1.00E004: the carry moves into the exponent
        result.digits = 100;
        ++result.exponent;
    }
    return result;
}

std::string BigInt::toScientific3() const {
    static const NumberCulture invariant = NumberCulture::invariant();  // made once, not per call
    return toScientific3(scientific3(), invariant);
}

std::string BigInt::toScientific3(const NumberCulture& culture) const {
    return toScientific3(scientific3(), culture);
}

std::string BigInt::toScientific3(const Scientific& parts, const NumberCulture& culture) {
    const std::string& point = culture.decimalSeparator;
    // "-9", the separator, "99E" and an exponent of at most 19 digits.
    char text[48];
    if (point.size() > sizeof text - 26) return toScientific3(parts, NumberCulture::invariant());
    char* at = text;
    if (parts.negative) *at++ = '-';
    *at++ = static_cast<char>('0' + parts.digits / 100);
    at = std::copy(point.begin(), point.end(), at);
    *at++ = static_cast<char>('0' + parts.digits / 10 % 10);
    *at++ = static_cast<char>('0' + parts.digits % 10);
    *at++ = 'E';
    char exponent[24];
    const char* end = std::to_chars(exponent, exponent + sizeof exponent, parts.exponent).ptr;
    for (auto digits = end - exponent; digits < 3; ++digits) *at++ = '0';
    at = std::copy<const char*>(exponent, end, at);
    return std::string(text, at);
}

std::string BigInt::format(std::string_view pattern) const {
    return format(pattern, NumberCulture::current());
}

std::string BigInt::format(std::string_view pattern, const NumberCulture& culture) const {
    if (pattern == "N0") return toGroupedString(culture);
    if (pattern == "0.00E000") return toScientific3(culture);
    throw std::invalid_argument("BigInt::format: unsupported pattern \"" + std::string(pattern) +
                                "\" (supported: \"N0\", \"0.00E000\")");
}

std::size_t BigInt::hash() const noexcept {
    std::size_t seed = std::hash<int>{}(sign());
    const std::size_t limbs = mpz_size(value_);
    for (std::size_t i = 0; i < limbs; ++i) {
        const std::size_t limb = std::hash<mp_limb_t>{}(mpz_getlimbn(value_, i));
        seed ^= limb + static_cast<std::size_t>(0x9e3779b97f4a7c15ULL) + (seed << 6) + (seed >> 2);
    }
    return seed;
}

std::ostream& operator<<(std::ostream& out, const BigInt& value) {
    return out << value.toString();
}

}  // namespace engine
