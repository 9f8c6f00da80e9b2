#pragma once
// Numbers as the game computes and shows them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Round half to even (banker's rounding), as every real value of the game is rounded.
// Throws EGameError when the result does not fit a signed 32-bit integer or x is NaN.
int Round(double x);
// Checked 32-bit arithmetic: throw EGameError ("integer overflow") on overflow.
std::int32_t AddInt(std::int32_t a, std::int32_t b);
std::int32_t SubInt(std::int32_t a, std::int32_t b);
std::int32_t MulInt(std::int32_t a, std::int32_t b);

// Strict integer text: optional + or - and decimal digits only, fitting int32.
std::optional<std::int32_t> TryStrToInt(std::string_view s);
// As TryStrToInt, throwing EGameError ("'x' is not a valid integer value") otherwise.
std::int32_t StrToInt(std::string_view s);
std::optional<std::int64_t> TryStrToInt64(std::string_view s);
std::string IntToStr(std::int64_t v);
// printf formatting into a string ("%.2d", "%.3d", "%.6d", ...).
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
