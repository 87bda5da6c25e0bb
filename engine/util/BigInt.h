#pragma once
// Arbitrary-precision signed integer for money, shards, costs, gains and rates.
// Backed by GMP; only the C header is seen here, so users do not compile gmpxx.
//
// Errors: division by zero and construction from a NaN or infinite double throw
// std::domain_error; an unknown format pattern throws std::invalid_argument. Conversions to
// built-in integers saturate at the target's limits (check fitsInt / fitsInt64 first where a
// clamped value would be wrong).

#include <gmp.h>

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/util/NumberCulture.h"

namespace engine {

// Every built-in integer type except bool, so that 5, 5u, 5L and 5ULL all convert exactly.
template <typename T>
concept BuiltinInteger = std::integral<T> && !std::same_as<T, bool>;

class BigInt {
public:
    // The three significant digits of "0.00E000" as numbers, for callers that compute with
    // them instead of reading the text back: value ~ digits / 100 * 10^exponent.
    struct Scientific {
        bool negative = false;
        int digits = 0;             // 100..999, or 0 for zero; rounded half away from zero
        std::int64_t exponent = 0;  // power of ten of the first digit; 0 for zero
        bool operator==(const Scientific&) const = default;
    };

    BigInt();
    template <BuiltinInteger T>
    BigInt(T value) {  // NOLINT: implicit, so that money + 5 reads as it should
        if constexpr (std::is_signed_v<T>) {
            initSigned(static_cast<long long>(value));
        } else {
            initUnsigned(static_cast<unsigned long long>(value));
        }
    }
    // Truncates toward zero (2.9 -> 2, -2.9 -> -2). Throws std::domain_error for NaN or infinity.
    explicit BigInt(double value);

    BigInt(const BigInt& other);
    BigInt(BigInt&& other) noexcept;
    BigInt& operator=(const BigInt& other);
    BigInt& operator=(BigInt&& other) noexcept;
    ~BigInt();

    // An optional '-' followed by one or more decimal digits; anything else (blanks, '+',
    // separators, an empty text) gives nullopt.
    static std::optional<BigInt> parse(std::string_view text);

    BigInt& operator+=(const BigInt& rhs);
    BigInt& operator-=(const BigInt& rhs);
    BigInt& operator*=(const BigInt& rhs);
    // Truncates toward zero (-7 / 2 == -3). Throws std::domain_error when rhs is zero.
    BigInt& operator/=(const BigInt& rhs);

    friend BigInt operator+(BigInt lhs, const BigInt& rhs) { return lhs += rhs; }
    friend BigInt operator-(BigInt lhs, const BigInt& rhs) { return lhs -= rhs; }
    friend BigInt operator*(BigInt lhs, const BigInt& rhs) { return lhs *= rhs; }
    friend BigInt operator/(BigInt lhs, const BigInt& rhs) { return lhs /= rhs; }
    BigInt operator-() const;

    // -1, 0 or 1.
    int sign() const;

    friend bool operator==(const BigInt& lhs, const BigInt& rhs) { return lhs.compare(rhs) == 0; }
    friend std::strong_ordering operator<=>(const BigInt& lhs, const BigInt& rhs) {
        return lhs.compare(rhs) <=> 0;
    }
    template <BuiltinInteger T>
    friend bool operator==(const BigInt& lhs, T rhs) {
        return lhs.compareBuiltin(rhs) == 0;
    }
    template <BuiltinInteger T>
    friend std::strong_ordering operator<=>(const BigInt& lhs, T rhs) {
        return lhs.compareBuiltin(rhs) <=> 0;
    }

    bool fitsInt() const;
    bool fitsInt64() const;
    // Saturating: values beyond the range give INT_MIN / INT_MAX (INT64_MIN / INT64_MAX).
    int toInt() const;
    std::int64_t toInt64() const;
    // Rounded to the nearest double; +-infinity only past the largest finite double.
    double toDouble() const;

    // Plain decimal text: "-1234".
    std::string toString() const;
    // "N0": whole number with the culture's group separator ("12,000"; "12.000" in German).
    std::string toGroupedString(const NumberCulture& culture) const;
    // "0.00E000": "1.23E008", "-9.95E002", "1.00E1000". The invariant form uses '.'.
    std::string toScientific3() const;
    std::string toScientific3(const NumberCulture& culture) const;
    Scientific scientific3() const;
    // The "0.00E000" text of parts already worked out.
    static std::string toScientific3(const Scientific& parts, const NumberCulture& culture);

    // The patterns "N0" and "0.00E000"; others throw std::invalid_argument. Without a culture,
    // NumberCulture::current() is used, as a culture-aware number format would.
    std::string format(std::string_view pattern) const;
    std::string format(std::string_view pattern, const NumberCulture& culture) const;

    std::size_t hash() const noexcept;

private:
    void initSigned(long long value);
    void initUnsigned(unsigned long long value);
    int compare(const BigInt& other) const;
    int compareSigned(long long value) const;
    int compareUnsigned(unsigned long long value) const;

    template <BuiltinInteger T>
    int compareBuiltin(T value) const {
        if constexpr (std::is_signed_v<T>) {
            return compareSigned(static_cast<long long>(value));
        } else {
            return compareUnsigned(static_cast<unsigned long long>(value));
        }
    }

    mpz_t value_;
};

std::ostream& operator<<(std::ostream& out, const BigInt& value);

}  // namespace engine

template <>
struct std::hash<engine::BigInt> {
    std::size_t operator()(const engine::BigInt& value) const noexcept { return value.hash(); }
};
