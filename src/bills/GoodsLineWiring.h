#pragma once

// Hands the goods lines of this library to the grid toolkit, which keeps
// them as the data of bill grid rows without knowing the line class.
namespace bills {

void InstallGoodsLineServices();

} // namespace bills
