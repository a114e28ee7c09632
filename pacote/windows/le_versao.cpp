// Prints the version information of a Windows program as Explorer reads it,
// through the Windows API: the fixed file and product versions, then the
// strings of the program's first translation, one "name=value" a line.
//
//   le_versao PROGRAM.exe
//
// Exits 1, with a line on standard error, when the program has no version
// information or a part of it is missing.
#include <cstdio>
#include <vector>

#include <windows.h>

namespace {

void versao(const char* nome, DWORD alta, DWORD baixa) {
    std::printf("%s=%u.%u.%u.%u\n", nome, static_cast<unsigned>(HIWORD(alta)),
                static_cast<unsigned>(LOWORD(alta)), static_cast<unsigned>(HIWORD(baixa)),
                static_cast<unsigned>(LOWORD(baixa)));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: le_versao PROGRAMA.exe\n");
        return 2;
    }
    const char* programa = argv[1];
    DWORD nada = 0;
    const DWORD tamanho = GetFileVersionInfoSizeA(programa, &nada);
    if (tamanho == 0) {
        std::fprintf(stderr, "le_versao: %s nao tem informacao de versao (erro %lu)\n", programa,
                     GetLastError());
        return 1;
    }
    std::vector<char> dados(tamanho);
    if (!GetFileVersionInfoA(programa, 0, tamanho, dados.data())) {
        std::fprintf(stderr, "le_versao: nao foi possivel ler a versao de %s (erro %lu)\n",
                     programa, GetLastError());
        return 1;
    }

    void* valor = nullptr;
    UINT comprimento = 0;
    if (!VerQueryValueA(dados.data(), "\\", &valor, &comprimento) ||
        comprimento < sizeof(VS_FIXEDFILEINFO) ||
        static_cast<VS_FIXEDFILEINFO*>(valor)->dwSignature != 0xFEEF04BD) {
        std::fprintf(stderr, "le_versao: %s sem a versao fixa\n", programa);
        return 1;
    }
    const VS_FIXEDFILEINFO fixa = *static_cast<VS_FIXEDFILEINFO*>(valor);
    versao("FILEVERSION", fixa.dwFileVersionMS, fixa.dwFileVersionLS);
    versao("PRODUCTVERSION", fixa.dwProductVersionMS, fixa.dwProductVersionLS);
    std::printf("FILETYPE=%lu\n", fixa.dwFileType);

    if (!VerQueryValueA(dados.data(), "\\VarFileInfo\\Translation", &valor, &comprimento) ||
        comprimento < 2 * sizeof(WORD)) {
        std::fprintf(stderr, "le_versao: %s sem traducao\n", programa);
        return 1;
    }
    const WORD* traducao = static_cast<WORD*>(valor);
    const unsigned idioma = traducao[0];
    const unsigned pagina = traducao[1];
    std::printf("Translation=%04x%04x\n", idioma, pagina);

    int faltam = 0;
    for (const char* nome : {"FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                             "OriginalFilename", "ProductName", "ProductVersion"}) {
        char caminho[96];
        std::snprintf(caminho, sizeof caminho, "\\StringFileInfo\\%04x%04x\\%s", idioma, pagina,
                      nome);
        if (VerQueryValueA(dados.data(), caminho, &valor, &comprimento) && comprimento > 0) {
            std::printf("%s=%s\n", nome, static_cast<const char*>(valor));
        } else {
            std::fprintf(stderr, "le_versao: %s sem %s\n", programa, nome);
            faltam = 1;
        }
    }
    return faltam;
}
