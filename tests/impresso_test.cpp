// The printed value: the check of a printed measure against its accurate
// value, and the choice between the formula's value and the accurate one.
#include <limits>

#include <gtest/gtest.h>

#include "impresso/impresso.h"

namespace {

TEST(Impresso, CheckReadsThePrintedValue) {
    const struct {
        long double valor, exato;
        bool certo;
    } tabela[] = {
        {0.0500004L, 0.05L, true},       // prints 0.050000
        {0.050002L, 0.05L, false},       // 2e-6 off
        {0.500002L, 0.5L, false},        // below 1 the sixth decimal counts
        {1.0000016L, 1.0L, false},       // prints 1.000002
        {8.833335L, 8.8333336L, true},   // 1.4e-6 off, within 1e-6 |exact|
        {241.3871L, 241.385766L, false}, // 5.5e-6 |exact| off
        {1e6L + 0.9L, 1e6L, true},
        {1e6L + 1.1L, 1e6L, false},
        {1e6L + 1.0000004L, 1e6L, true}, // prints 1000001.000000: on the bound
        {0.000001L, 0, true},            // on the bound below 1
        {0.0000014L, 0.0000023L, false}, // 0.9e-6 off, but prints 0.000001
        {0.0000016L, 0.0000023L, true},  // prints 0.000002
        {-0.0000004L, 0, true},          // prints -0.000000
        {1e40L * (1 + 9e-7L), 1e40L, true},
        {1e40L * (1 + 1.1e-6L), 1e40L, false},
        // Exactly on the edge, in decimal: 2^20 allows 1.048576, and below 1
        // the sixth decimal is allowed a difference of 1 exactly.
        {1048577.048576L, 1048576, true},
        {1048577.048577L, 1048576, false},
        {1048574.951424L, 1048576, true},
        {1048574.951423L, 1048576, false},
        {-1048577.048576L, -1048576, true},
        {-1048577.048577L, -1048576, false},
        {0.999999f, 1, true},    // 0.999999 exactly 1e-6 below 1
        {0.500001L, 0.5L, true}, // exactly 1e-6 above 0.5
        {0.499999L, 0.5L, true},
        {0.0000012L, 0x1p-20L, true},  // 0.000001 is 0.046e-6 from 2^-20
        {0.0000018L, 0x1p-20L, false}, // 0.000002 is 1.046e-6 from it
        {-0.000001L, 0x1p-20L, false}, // 1.95e-6 off
        // Printed values exactly halfway between two sixth decimals, each
        // taken to the even one as printf does: 2^-7 prints 0.007812 (0.9e-6
        // from 0.0078111, where 0.007813 would be 1.9e-6 from it), 3 2^-7
        // prints 0.023438 (0.9e-6 from 0.0234389, where 0.023437 would be
        // 1.9e-6).
        {0x1p-7L, 0.0078111L, true},
        {0x3p-7L, 0.0234389L, true},
        {0x1p-7L, 0.0078139L, false},
        {0x3p-7L, 0.0234361L, false},
        {1e-300L, 0, true},
        {std::numeric_limits<long double>::infinity(), 1e300L, false},
        // An accurate value that overflowed: a finite value is as near as any.
        {1, std::numeric_limits<long double>::infinity(), true},
        {1, std::numeric_limits<long double>::quiet_NaN(), false},
        {std::numeric_limits<long double>::quiet_NaN(), 0, false},
    };
    for (const auto& linha : tabela) {
        EXPECT_EQ(impresso::confere(linha.valor, linha.exato), linha.certo)
            << static_cast<double>(linha.valor) << " for " << static_cast<double>(linha.exato);
    }
}

TEST(Impresso, ATextbookValueOnItsBoundIsKept) {
    // Both print 0.500000 and 1.000000: the textbook value stands, also
    // exactly on the lower or the upper bound.
    EXPECT_EQ(impresso::escolhe(0.5L, 0.5000001L, 0.5L, 1), 0.5L);
    EXPECT_EQ(impresso::escolhe(1, 0.9999999L, 0, 1), 1.0L);
    // Beyond a bound, the exact value.
    EXPECT_EQ(impresso::escolhe(1.0000001L, 0.9999999L, 0, 1), 0.9999999L);
    EXPECT_EQ(impresso::escolhe(0.4999999L, 0.5000001L, 0.5L, 1), 0.5000001L);
}

} // namespace
