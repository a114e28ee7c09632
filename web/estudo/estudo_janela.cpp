// The part of a distribution that the study panel draws when it is long: the
// values from the first to the last one that lie within the mass, leaving
// out on either side a tail below half the limit, summed in the extended
// format from its far end.
#include <emscripten/emscripten.h>

extern "C" {

// p[0..n-1]: limites[0] and limites[1] get the first and the last index kept,
// and the mass left out on the two sides is returned.
EMSCRIPTEN_KEEPALIVE double filas_estudo_janela(const double* p, int n, double limite,
                                                int* limites) {
    const long double metade = static_cast<long double>(limite) / 2;
    long double antes = 0, depois = 0;
    int primeiro = 0, ultimo = n - 1;
    while (primeiro < ultimo && antes + p[primeiro] < metade) {
        antes += p[primeiro++];
    }
    while (ultimo > primeiro && depois + p[ultimo] < metade) {
        depois += p[ultimo--];
    }
    limites[0] = primeiro;
    limites[1] = ultimo;
    return static_cast<double>(antes + depois);
}

} // extern "C"
