#include "clsMtl.h"

void clsMtl::UpdatePrice(double priceWithTax)
{
    Price = priceWithTax;
    // A rate of -100 % would divide by zero; such a line has no meaningful net price.
    const double divisor = 1.0 + TaxRate / 100.0;
    NetPrice = divisor == 0.0 ? 0.0 : priceWithTax / divisor;
}

double clsMtl::SumP() const { return Amount * Price; }
