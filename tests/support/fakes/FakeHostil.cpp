#include "FakeHostil.h"

#include <QtGlobal>

namespace zorva::fakes {

FakeAnswer Hostil(Hostilidade hostilidade, FakeAnswer resposta)
{
    switch (hostilidade) {
    case Hostilidade::Atrasada:
        resposta.delayMs = 4 * PrazosCurtos::TotalMs;
        break;
    case Hostilidade::Gotejada:
        resposta.dripMs = PrazosCurtos::LeituraMs / 4;
        if (resposta.body.size() < 200)
            resposta.body.append(QByteArray(200, ' '));
        break;
    case Hostilidade::SemFim:
        resposta.endless = true;
        break;
    case Hostilidade::Cortada:
        resposta.truncated = true;
        break;
    case Hostilidade::OitoMiB:
        resposta.body = QByteArray(8 * 1024 * 1024, 'x');
        break;
    }
    return resposta;
}

PrazosCurtos::PrazosCurtos()
{
    qputenv("ZORVA_HTTP_PRAZO_LEITURA_MS", QByteArray::number(LeituraMs));
    qputenv("ZORVA_HTTP_PRAZO_TOTAL_MS", QByteArray::number(TotalMs));
}

PrazosCurtos::~PrazosCurtos()
{
    qunsetenv("ZORVA_HTTP_PRAZO_LEITURA_MS");
    qunsetenv("ZORVA_HTTP_PRAZO_TOTAL_MS");
}

} // namespace zorva::fakes
