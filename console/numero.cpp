// The conversions of one line of text, as the number prompt reads it.
#include "console/numero.h"
#include "console/console.h"

#include <string_view>
#include <type_traits>

namespace console {

namespace {

template <typename Alvo>
bool converte_linha(std::string_view linha, Alvo& alvo) {
    Numero numero(!std::is_same_v<Alvo, short>);
    for (char ch : linha) {
        numero.poe(static_cast<unsigned char>(ch));
    }
    return converte_em(numero, alvo);
}

} // namespace

bool converte(std::string_view linha, short& alvo) {
    return converte_linha(linha, alvo);
}

bool converte(std::string_view linha, float& alvo) {
    return converte_linha(linha, alvo);
}

bool converte(std::string_view linha, double& alvo) {
    return converte_linha(linha, alvo);
}

} // namespace console
