// The traceability vendor's library, faked: envioXML records its four arguments (bytes as
// received, in the vendor's code page) and answers from a script. A test loads this library
// itself first, so that the module's own loads reach the same instance and its script.
//
//     fake_safetrace_responde("OK");         the answer of the next calls
//     fake_safetrace_chamadas();             how many calls came
//     fake_safetrace_argumento(i, j);        argument j (0..3) of call i
//     fake_safetrace_limpa();                forgets the calls, answers "OK"
#include <string>
#include <vector>

namespace {

std::string resposta = "OK";
std::vector<std::vector<std::string>> chamadas;

} // namespace

extern "C" {

__attribute__((visibility("default"))) const char* envioXML(const char* url, const char* xml, const char* usuario,
                                                            const char* senha)
{
    chamadas.push_back({url ? url : "", xml ? xml : "", usuario ? usuario : "", senha ? senha : ""});
    return resposta.c_str();
}

__attribute__((visibility("default"))) void fake_safetrace_responde(const char* texto)
{
    resposta = texto ? texto : "";
}

__attribute__((visibility("default"))) int fake_safetrace_chamadas()
{
    return int(chamadas.size());
}

__attribute__((visibility("default"))) const char* fake_safetrace_argumento(int chamada, int argumento)
{
    return chamadas.at(size_t(chamada)).at(size_t(argumento)).c_str();
}

__attribute__((visibility("default"))) void fake_safetrace_limpa()
{
    chamadas.clear();
    resposta = "OK";
}
}
