#include "NamespacesFrete.h"

#include <mutex>

namespace zorva::frete {

namespace {

struct Valores {
    QString base = QStringLiteral("http://schemas.datacontract.org/2004/07/");
    QString servico = QStringLiteral("http://tempuri.org/");
    QString arrays = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    QString mensagem = QStringLiteral("http://schemas.microsoft.com/Message");
};

std::mutex trava;

Valores& valores()
{
    static Valores v;
    return v;
}

QString ler(QString Valores::*campo)
{
    std::lock_guard lock(trava);
    return valores().*campo;
}

} // namespace

QString NamespacesFrete::baseContratos()
{
    return ler(&Valores::base);
}

QString NamespacesFrete::servico()
{
    return ler(&Valores::servico);
}

QString NamespacesFrete::arrays()
{
    return ler(&Valores::arrays);
}

QString NamespacesFrete::mensagem()
{
    return ler(&Valores::mensagem);
}

QString NamespacesFrete::contrato(const QString& nomePontuado)
{
    return baseContratos() + nomePontuado;
}

QString NamespacesFrete::porChave(const char* chave)
{
    if (!chave)
        return {};
    const QLatin1String nome(chave);
    if (nome == QLatin1String("@service"))
        return servico();
    if (nome == QLatin1String("@arrays"))
        return arrays();
    if (nome == QLatin1String("@message"))
        return mensagem();
    return contrato(nome);
}

void NamespacesFrete::definir(const QString& baseContratos, const QString& servico, const QString& arrays,
                              const QString& mensagem)
{
    std::lock_guard lock(trava);
    valores() = {baseContratos, servico, arrays, mensagem};
}

} // namespace zorva::frete
