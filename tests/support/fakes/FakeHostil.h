#pragma once
// The ways an outside server can fail its client after it has acted, the same for every fake: it
// answers after the client's deadline, drips its answer byte by byte, answers without end, cuts
// the connection half way through the answer, or answers 8 MiB. With PrazosCurtos in force a
// client gives up in well under two seconds.
//
//     fakes::PrazosCurtos prazos;
//     servico.script(path, fakes::Hostil(fakes::Hostilidade::Atrasada, resposta));
#include "fakes/FakeServer.h"

namespace zorva::fakes {

enum class Hostilidade { Atrasada, Gotejada, SemFim, Cortada, OitoMiB };

// The five, named, for a table of test cases.
struct CasoHostil {
    const char* nome;
    Hostilidade hostilidade;
};
inline constexpr CasoHostil kCasosHostis[] = {
    {"RespostaDepoisDoPrazo", Hostilidade::Atrasada},   {"RespostaGotejada", Hostilidade::Gotejada},
    {"RespostaSemFim", Hostilidade::SemFim},            {"ConexaoCortadaDepoisDeAgir", Hostilidade::Cortada},
    {"RespostaDeOitoMiB", Hostilidade::OitoMiB},
};

// The answer the service would have given, spoiled the given way (the 8 MiB answer keeps the
// status and the content type and carries a body of that size that is not the service's).
FakeAnswer Hostil(Hostilidade hostilidade, FakeAnswer resposta);

// Short read and total deadlines for every HTTP client created while it lives.
class PrazosCurtos {
public:
    static constexpr int LeituraMs = 400;
    static constexpr int TotalMs = 1500;
    PrazosCurtos();
    ~PrazosCurtos();
    PrazosCurtos(const PrazosCurtos&) = delete;
    PrazosCurtos& operator=(const PrazosCurtos&) = delete;
};

} // namespace zorva::fakes
