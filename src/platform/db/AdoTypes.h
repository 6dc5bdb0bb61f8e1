/*
 * Gives names to numeric field type codes and sorts them into three families, so callers can ask
 * whether a column holds numbers, dates or text without listing the codes.
 */
#pragma once

// Field type codes as the callers test them (ADO's DataTypeEnum values).
namespace platform::db::adtype {
inline constexpr int Empty = 0;
inline constexpr int SmallInt = 2;
inline constexpr int Integer = 3;
inline constexpr int Single = 4;
inline constexpr int Double = 5;
inline constexpr int Currency = 6;
inline constexpr int Date = 7;
inline constexpr int Boolean = 11;
inline constexpr int Decimal = 14;
inline constexpr int TinyInt = 16;
inline constexpr int UnsignedTinyInt = 17;
inline constexpr int UnsignedSmallInt = 18;
inline constexpr int UnsignedInt = 19;
inline constexpr int BigInt = 20;
inline constexpr int UnsignedBigInt = 21;
inline constexpr int Guid = 72;
inline constexpr int Binary = 128;
inline constexpr int Char = 129;
inline constexpr int WChar = 130;
inline constexpr int Numeric = 131;
inline constexpr int DBDate = 133;
inline constexpr int DBTime = 134;
inline constexpr int DBTimeStamp = 135;
inline constexpr int VarChar = 200;
inline constexpr int LongVarChar = 201;
inline constexpr int VarWChar = 202;
inline constexpr int LongVarWChar = 203;
inline constexpr int VarBinary = 204;
inline constexpr int LongVarBinary = 205;

// The ranges lean on the numbering: 2 to 6 ends just before Date (7), and 16 to 21 takes in the
// signed and unsigned integers. Boolean (11) is not a number here.
inline bool IsNumber(int t) {
    return (t >= SmallInt && t <= Currency) || t == Decimal || (t >= TinyInt && t <= UnsignedBigInt) || t == Numeric;
}
// 133 to 135 covers the three DB date and time codes.
inline bool IsDate(int t) { return t == Date || (t >= DBDate && t <= DBTimeStamp); }
// Ends at 203, since 204 and 205 are binary.
inline bool IsText(int t) { return t == Char || t == WChar || (t >= VarChar && t <= LongVarWChar); }
} // namespace platform::db::adtype
