// The powers b^j of a value of the extended format in turn, j = j0, j0 + 1,
// ...: the first one and every 64th after it from exp(j ln b), each of the
// others by one product from the one before. Between two values taken from
// exp the products leave a relative error of some 130 units of the last
// place of the format at most, far below a double's.
#pragma once

#include <cstddef>

#include "exato/estendido.h"

namespace exato {

class Potencias {
  public:
    // From b^j0, with ln b as the caller forms it (without cancellation
    // next to b = 1).
    Potencias(Estendido base, Estendido log_base, std::size_t j0)
        : base_(base), log_base_(log_base), j_(j0), valor_(de_exp()) {}

    Estendido valor() const {
        return valor_;
    }

    // On to b^(j + 1).
    void avanca() {
        ++j_;
        ++passo_;
        valor_ = passo_ % passos_por_exp == 0 ? de_exp() : valor_ * base_;
    }

  private:
    static constexpr std::size_t passos_por_exp = 64;

    Estendido de_exp() const {
        return exp(Estendido{static_cast<double>(j_)} * log_base_);
    }

    Estendido base_, log_base_;
    std::size_t j_;
    std::size_t passo_ = 0;
    Estendido valor_;
};

} // namespace exato
