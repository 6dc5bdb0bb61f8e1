#pragma once

#include "SqlNode.h"

namespace platform::db::dialect {

// Text concatenation on one level (groups are rewritten on their own).
//
// "+" joins texts on both originals and adds numbers; the engines here join
// texts with "||" only. Without column types the choice is made from the
// operands: a sum whose terms include a text literal, a call of a text
// function (Left, RTrim, Format, Str, ...) or a group already joined with
// "||" is a text join, and all its "+" become "||". Any other "+" stays an
// addition (the server also gets a "+" operator for two texts as a fallback).
void RewritePlusJoins(Nodes& level);

// Access's "&" (file engine only) joins texts and reads Null as the empty
// text: a & b -> IFNULL(a,'') || IFNULL(b,'').
void RewriteAmpersandJoins(Nodes& level);

} // namespace platform::db::dialect
